// Writing the service's port into the file-backed registry store, where the
// library looks for it.
#pragma once

#include <cstdint>
#include <string>

namespace orvodsim {

// The store's root: `root` when not empty, else $ORVO_REGISTRY_ROOT, else
// /var/lib/orvo/registry.
std::string registryRoot(std::string const& root = {});

// The file that holds the "Port" value below the given root.
std::string portPath(std::string const& root);

// Writes `port` as the QWORD value "Port" (type 11 then 8 bytes, both
// little-endian) atomically through a temporary file and a rename. Creates
// missing folders; folders and the file are writable by their owner only.
// Throws std::system_error.
void writePort(std::string const& root, std::uint64_t port);

} // namespace orvodsim
