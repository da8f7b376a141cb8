/*
 * Gives the identity that platform::StatusOf reports for a name.
 */
#include "files/file_identity.h"

namespace murelka {

// Nothing is checked here: a name that leads nowhere gives whatever identity StatusOf leaves
// unset.
FileIdentity IdentityOf(const std::string& path) { return platform::StatusOf(path).identity; }

}  // namespace murelka
