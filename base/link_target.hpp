#pragma once

#include <optional>
#include <string>

namespace sncurve {

// Where the symbolic links of a path's last component lead.
struct LinkEnd {
    // The name at the end of the links, to create or replace so that the links stay: the path
    // itself when it is no link; it may not exist yet (a new file, or a link to a file not yet
    // there). Empty when the chain passes through a link of the process file system
    // (/proc/self/fd/1, /dev/stdout), which stands for a file a process has open, not for a name
    // to replace, or when it does not end (a loop): either is to be written through.
    std::optional<std::string> name;
    // When the chain passes through a link to a descriptor of this process open for writing
    // (/proc/self/fd/N, /dev/fd/N, /dev/stdout): N, to be written to as it stands, sharing its
    // position with the process's other writes; -1 otherwise.
    int descriptor = -1;
};

// Follows the symbolic links `path` names, each read from the folder that holds it.
LinkEnd FollowLinks(const std::string& path);

}  // namespace sncurve
