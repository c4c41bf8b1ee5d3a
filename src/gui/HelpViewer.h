#pragma once
// Help topics are HTML pages in the help folder beside the program (the folder of the index page
// that start-up found); they open in the desktop's browser. Failures are silent: the caller goes on.
#include "gui/GuiContext.h"

namespace quorvel {

inline constexpr const char* kHelpEnterMasterPassword = "EnterMasterPassword.htm";
inline constexpr const char* kHelpPasswords = "Passwords.htm";

// The page of `topic` in the help folder; empty when help is unavailable or the page is missing.
std::string HelpTopicPath(const GuiContext& ctx, const char* topic);

// Opens `topic` (nullptr: the index page). False when help is unavailable, the page is missing
// or no browser could be started.
bool ShowHelpTopic(const GuiContext& ctx, const char* topic);

}  // namespace quorvel
