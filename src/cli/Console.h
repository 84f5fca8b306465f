#pragma once

namespace zo {

// The command line's console.

// Turns Ctrl+C (and a termination request) into a flag the program polls, so a running transfer
// can be cancelled cleanly instead of leaving half-written files behind. Installed once, before
// any command runs; every instrument's command polls the same flag. Also keeps a reader that
// went away (a closed pipe) from ending the program in the middle of a transfer.
void installInterruptHandler();
bool interruptRequested();
// The exit status that tells the shell which request ended the program: 130 for Ctrl+C
// (SIGINT), 143 for a termination request (SIGTERM); 0 when none came.
int interruptExitStatus();

// Whether standard error is a terminal a person watches (progress is shown only then).
bool stderrIsTerminal();

} // namespace zo
