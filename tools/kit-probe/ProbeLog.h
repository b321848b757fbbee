// ProbeLog: kit-probe's event lines on stdout. Every line is written whole and flushed at
// once, so a test reading the output sees each event as soon as it happened, and lines from
// the window thread and the paint thread never mix.
#pragma once

#include <string>

// Prints one line (without its newline) and flushes. Thread-safe.
void ProbeLine(const std::string& line);
// Formats like printf, then ProbeLine.
void ProbeLinef(const char* format, ...) __attribute__((format(printf, 1, 2)));
// `bytes` printable: UTF-8 text as is, control bytes, spaces, backslashes and invalid bytes
// as \xNN, so one key always gives one word on one line.
std::string EscapedBytes(const char* bytes, int32_t length);
