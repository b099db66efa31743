#pragma once

#include <cstdio>
#include <memory>

namespace sncurve {

// Closes a C stream when its owner lets it go.
struct CFileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

// An open C stream that closes itself; null where the file could not be opened.
using CFile = std::unique_ptr<std::FILE, CFileCloser>;

}  // namespace sncurve
