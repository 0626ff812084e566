// The program from start to end: start-up, the main event loop, shutdown. Gives the exit code: 0, or 2
// when a window it needs cannot be made.
#pragma once

int RunVerrant();
