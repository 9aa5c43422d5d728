// FileSystem: opens and reads data files, refusing anything that is not a regular file
// (a directory, FIFO or device) at once, without ever blocking on it, and tells where the
// executable lies. Failures come back as a short reason for the user ("missing", "not a
// regular file", ...), never printed here.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

// Opens path for reading; null with the reason in `why` when it is missing, unreadable or not
// a regular file. The caller closes the stream.
std::FILE* openRegularFile(const char* path, std::string* why);

// Reads the whole regular file at path; false with the reason in `why` when it cannot be
// opened, is empty, holds more than maxBytes or cannot be read to its end.
bool readRegularFile(const char* path, long long maxBytes, std::vector<unsigned char>* bytes,
                     std::string* why);

// What is at path: for choosing folders before any file is opened.
enum class PathKind { Missing, RegularFile, Folder, Other };
PathKind pathKind(const std::string& path);

// The folder holding the running executable, without a trailing slash; empty when unknown.
std::string executableFolder();
