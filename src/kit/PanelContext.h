#pragma once
// What every panel is given by the program that builds it: the platform it acts through,
// the message boxes it shows (its error box included), its own settings object and how the
// desktop wants it shown. Nothing of this is global, so a test builds a panel against a
// recorder, a recording message sink and a settings file of its own.

#include "platform/WindowPolicy.h"

namespace dwell {

class MessageSink;
class Platform;
class Settings;

struct PanelContext {
    Platform& platform;
    MessageSink& messages;
    Settings& settings;
    // The platform's (AppStart::windowPolicy()); a test's panels are ordinary managed ones.
    WindowPolicy windows = {};
};

}  // namespace dwell
