#pragma once

#include <cstdio>
#include <memory>
#include <optional>
#include <string>

namespace sncurve {

// A text file written under a temporary name in the directory of its target
// and renamed over the target only once it is complete, so that a failed or
// interrupted run leaves any earlier file of the target's name as it was. While
// the temporary file exists, a signal that ends the process removes it, and a
// write beyond the file-size limit fails (Commit reports it) instead of ending
// the process.
class ReplacingFile {
  public:
    // Checks that the target can be created or overwritten and opens the
    // temporary file beside it. The target is the file at the end of the
    // symbolic links `name` leads through (FollowLinks), so the links stay.
    // Empty when either fails, or when a link leads to a file the process
    // has open (/proc/self/fd/1), which is no name to replace.
    static std::optional<ReplacingFile> Open(const std::string& name);

    // Whether Open would succeed now; leaves nothing behind, so a long run can
    // check its output first without leaving a temporary file if it is stopped.
    static bool CanOpen(const std::string& target) { return Open(target).has_value(); }

    ReplacingFile(ReplacingFile&&) noexcept;
    ReplacingFile& operator=(ReplacingFile&&) = delete;
    // Removes the temporary file unless Commit succeeded.
    ~ReplacingFile();

    // The stream to write the contents to.
    std::FILE* Stream() const { return stream_.get(); }

    // Flushes, syncs and closes the temporary file and renames it over the
    // target. False when any of it fails; the target is then untouched.
    bool Commit();

  private:
    struct Closer {
        void operator()(std::FILE* f) const { std::fclose(f); }
    };

    struct Pending;

    ReplacingFile(std::string target, std::unique_ptr<Pending> pending, std::FILE* stream);

    std::string target_;
    std::unique_ptr<Pending> pending_;  // empty once renamed or removed, and when moved from
    std::unique_ptr<std::FILE, Closer> stream_;
};

}  // namespace sncurve
