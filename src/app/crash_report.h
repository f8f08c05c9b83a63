// When the game crashes (a fatal signal), its report (the signal and the
// call stack) goes to a file in the player's state folder, and one line on
// standard error says where. The sanitizer builds keep their own reports of
// bad memory and write ours for aborts.
#pragma once

void install_crash_report();
