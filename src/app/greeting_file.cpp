// Greeting file: the platform layer reads the bytes (regular files only, size-capped, never
// blocking on a FIFO); the effects layer judges them.
#include "app/greeting_file.h"

#include "platform/file_system.h"

#include <vector>

bool loadGreetingFile(const std::string& path, Greeting* greeting, std::string* error)
{
    std::vector<unsigned char> bytes;
    std::string why;
    if (!readRegularFile(path.c_str(), greetingMaxBytes, &bytes, &why) ||
        !parseGreeting(bytes.data(), bytes.size(), greeting, &why)) {
        *error = path + ": " + why;
        return false;
    }
    return true;
}
