#include "platform/keymap/LayoutIds.h"

#include "base/Log.h"

#include <array>

namespace dwell {
namespace {

struct LayoutId {
    std::string_view xkb;      // XKB layout name
    std::string_view windows;  // Windows keyboard layout identifier
};
// clang-format off
constexpr std::array kLayoutIds = {
    LayoutId{"us", "00000409"},  LayoutId{"th", "0000041e"},  LayoutId{"gb", "00000809"},
    LayoutId{"de", "00000407"},  LayoutId{"fr", "0000040c"},  LayoutId{"ru", "00000419"},
    LayoutId{"jp", "00000411"},  LayoutId{"es", "0000040a"},  LayoutId{"it", "00000410"},
    LayoutId{"pt", "00000816"},  LayoutId{"br", "00010416"},  LayoutId{"nl", "00000413"},
    LayoutId{"se", "0000041d"},  LayoutId{"no", "00000414"},  LayoutId{"dk", "00000406"},
    LayoutId{"fi", "0000040b"},  LayoutId{"pl", "00000415"},  LayoutId{"cz", "00000405"},
    LayoutId{"hu", "0000040e"},  LayoutId{"tr", "0000041f"},  LayoutId{"gr", "00000408"},
    LayoutId{"ua", "00000422"},  LayoutId{"kr", "00000412"},  LayoutId{"cn", "00000804"},
    LayoutId{"tw", "00000404"},  LayoutId{"vn", "0000042a"},  LayoutId{"ch", "00000807"},
    LayoutId{"be", "0000080c"},  LayoutId{"ca", "00001009"},  LayoutId{"il", "0000040d"},
    LayoutId{"ara", "00000401"}, LayoutId{"in", "00004009"},  LayoutId{"latam", "0000080a"},
};
// clang-format on

constexpr bool eachNameOnce()
{
    for (size_t i = 0; i < kLayoutIds.size(); ++i)
        for (size_t j = i + 1; j < kLayoutIds.size(); ++j)
            if (kLayoutIds[i].xkb == kLayoutIds[j].xkb
                || kLayoutIds[i].windows == kLayoutIds[j].windows)
                return false;
    return true;
}
static_assert(eachNameOnce(), "a layout or an identifier stands twice in the table");

}  // namespace

std::string windowsLayoutId(std::string_view xkbLayout)
{
    const std::string_view layout = xkbLayout.substr(0, xkbLayout.find_first_of("+("));
    for (const LayoutId& l : kLayoutIds)
        if (l.xkb == layout)
            return std::string(l.windows);
    return kUnknownLayoutId;
}

std::string_view xkbLayoutName(std::string_view windowsId)
{
    for (const LayoutId& l : kLayoutIds)
        if (l.windows == windowsId)
            return l.xkb;
    return {};
}

std::string xkbLayoutToLoad(std::string_view windowsId)
{
    const std::string_view name = xkbLayoutName(windowsId);
    if (name.empty())
        log::warning(log::Category::Platform,
                     "LoadKeyboardLayout: no XKB layout is known for " + std::string(windowsId));
    return std::string(name);
}

}  // namespace dwell
