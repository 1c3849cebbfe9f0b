#pragma once
// What every panel is given by the program that builds it: the platform it acts through,
// the message boxes it shows (its error box included) and its own settings object. Nothing
// of this is global, so a test builds a panel against a recorder, a recording message sink
// and a settings file of its own.

namespace dwell {

class MessageSink;
class Platform;
class Settings;

struct PanelContext {
    Platform& platform;
    MessageSink& messages;
    Settings& settings;
};

}  // namespace dwell
