#pragma once
// `kapto` with arguments: the help and version texts, one shot to a file, and the
// commands sent to the running program. Each ends the process with exit status 0, or
// 1 after one line on standard error.

struct TCommandLine;

int RunCommandLine(const TCommandLine& line, int& argc, char** argv);
