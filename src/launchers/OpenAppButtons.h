#pragma once
// The application launcher and its custom-application setup as data: where every control
// sits, which hover tag it carries, and which key of [openprogram] a program button reads.
//
// Plain structs of integers and strings, with no Qt, so that the end-to-end tests point at
// the controls from the same figures the program builds them from.

namespace dwell::openapp {

// A rectangle in its window's client coordinates.
struct Place {
    int x, y, width, height;
    constexpr int centreX() const { return x + width / 2; }
    constexpr int centreY() const { return y + height / 2; }
};

inline constexpr const char* kTitle = "FormOpenApp";
inline constexpr Place kPanel{125, 206, 641, 249};  // first place on the screen, client size

// What a program button's picture shows.
enum class AppPicture {
    Calculator,
    CommandPrompt,
    FileExplorer,
    NotePad,
    PenPot,
    WordDocument,
    Spreadsheet,
    WebBrowser,
    CardDeck,
    Mine,
    CardSuits,
    CardKing,
};

// A picture button that starts the command line of its key.
struct ProgramButton {
    const char* name;
    Place place;
    const char* tag;
    const char* key;
    AppPicture picture;
    const char* what;  // the kind of program, for screen readers and the box of an unset key
};

// One of the four user-defined slots: its button, its "..." and its two keys.
struct CustomSlot {
    const char* name;
    const char* setName;
    int y;
    const char* tag;
    const char* appKey;
    const char* nameKey;
    const char* what;  // the slot, as the box of an unset key names it
};

struct GroupBox {
    const char* name;
    Place place;
    const char* caption;
};

// clang-format off
inline constexpr GroupBox kGroupBoxes[] = {
    {"GroupBox1", {8,   32,  257, 73},  "Common Application"},
    {"GroupBox2", {272, 32,  153, 73},  "Advance Application"},
    {"GroupBox3", {432, 32,  201, 73},  "Games"},
    {"GroupBox4", {8,   112, 305, 129}, "Custom Application"},
    {"GroupBox5", {320, 112, 313, 81},  "Other Application"},
};

// In the order in which their tags are compared at a delay click, after "close".
inline constexpr ProgramButton kProgramButtons[] = {
    //  name           x    y   w   h     tag            key            picture                    what
    {"BtnCal",      {16,  56, 41, 41}, "calculator",  "calculator",  AppPicture::Calculator,    "Calculator"},
    {"BtnCommand",  {64,  56, 41, 41}, "dos",         "dos",         AppPicture::CommandPrompt, "Terminal"},
    {"BtnWE",       {112, 56, 41, 41}, "we",          "we",          AppPicture::FileExplorer,  "File manager"},
    {"BtnNotepad",  {160, 56, 41, 41}, "notepad",     "notepad",     AppPicture::NotePad,       "Text editor"},
    {"BtnPaint",    {208, 56, 41, 41}, "paint",       "paint",       AppPicture::PenPot,        "Paint program"},
    {"BtnSol",      {440, 56, 41, 41}, "sol",         "solitaire",   AppPicture::CardDeck,      "Solitaire"},
    {"BtnMine",     {488, 56, 41, 41}, "minesweeper", "minesweeper", AppPicture::Mine,          "Mines"},
    {"BtnHeart",    {536, 56, 41, 41}, "heart",       "heart",       AppPicture::CardSuits,     "Hearts"},
    {"BtnFreeCell", {584, 56, 41, 41}, "freecell",    "freecell",    AppPicture::CardKing,      "FreeCell"},
    {"BtnWord",     {280, 56, 41, 41}, "word",        "word",        AppPicture::WordDocument,  "Word processor"},
    {"BtnExcel",    {328, 56, 41, 41}, "excel",       "excel",       AppPicture::Spreadsheet,   "Spreadsheet"},
    {"BtnIE",       {376, 56, 41, 41}, "ie",          "ie",          AppPicture::WebBrowser,    "Web browser"},
};

inline constexpr CustomSlot kCustomSlots[] = {
    {"BtnCustom1", "BtnCustom1Set", 136, "cus1", "customapp1", "customname1", "Custom Application 1"},
    {"BtnCustom2", "BtnCustom2Set", 160, "cus2", "customapp2", "customname2", "Custom Application 2"},
    {"BtnCustom3", "BtnCustom3Set", 184, "cus3", "customapp3", "customname3", "Custom Application 3"},
    {"BtnCustom4", "BtnCustom4Set", 208, "cus4", "customapp4", "customname4", "Custom Application 4"},
};
// clang-format on

inline constexpr int kCustomX = 16, kCustomWidth = 257, kCustomHeight = 22;
inline constexpr int kCustomSetX = 280, kCustomSetWidth = 25;
inline constexpr Place customPlace(const CustomSlot& slot)
{
    return {kCustomX, slot.y, kCustomWidth, kCustomHeight};
}
inline constexpr Place customSetPlace(const CustomSlot& slot)
{
    return {kCustomSetX, slot.y, kCustomSetWidth, kCustomHeight};
}
// The four "..." buttons share one tag: each opens the one setup of all four slots.
inline constexpr const char* kCustomSetTag = "cus1set";
// A custom slot's caption while its key is missing.
inline constexpr const char* kNoName = "none";

inline constexpr Place kBevelTop{8, 8, 625, 17};
inline constexpr Place kLabelHead{280, 9, 120, 14};
inline constexpr const char* kHeadText = "Open Application ";
inline constexpr Place kEdit{328, 136, 273, 22};
inline constexpr Place kOtherSet{608, 136, 17, 22};
inline constexpr Place kOtherOpen{384, 160, 113, 22};
inline constexpr Place kOtherClear{504, 160, 33, 22};
inline constexpr Place kClose{376, 208, 209, 25};

// The file chooser of the "..." buttons.
inline constexpr const char* kChooserTitle = "เลือก Application ที่ต้องการเปิด";

// The custom-application setup: one dialog for the four slots.
namespace setup {

inline constexpr const char* kTitle = "Custom Application : Setup";
inline constexpr int kWidth = 617, kHeight = 262;

// Slot n's frame; the other places inside it are relative to the frame.
inline constexpr Place slotFrame(int slot)
{
    const int column = (slot - 1) % 2, row = (slot - 1) / 2;
    return {8 + column * 305, 8 + row * 112, 296, 104};
}
inline constexpr Place kNameLabel{12, 28, 44, 14};
inline constexpr Place kName{60, 24, 224, 22};
inline constexpr Place kFileLabel{12, 62, 44, 14};
inline constexpr Place kFile{60, 58, 192, 22};
inline constexpr Place kFileSet{256, 58, 28, 22};
inline constexpr Place inFrame(int slot, Place p)
{
    const Place f = slotFrame(slot);
    return {f.x + p.x, f.y + p.y, p.width, p.height};
}
inline constexpr Place kOk{216, 232, 89, 24};
inline constexpr Place kCancel{312, 232, 89, 24};

}  // namespace setup

}  // namespace dwell::openapp
