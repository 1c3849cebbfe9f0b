#include "Settings.h"
// Placeholder until the settings module lands.
