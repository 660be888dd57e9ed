// The uninstall record: the key under the system's "Uninstall" key that lists the product
// among the installed programs and lets a later installer find this installation.
#pragma once

#include <cstdint>

// Writes the record of the current installation (Setup.RegistryHIVE, Setup.RegistryRecord)
// in the 64-bit view; raises EOSError when a value cannot be written. ExcludedBytes lie in the
// folder without belonging to the installation (earlier files kept aside until the run ends)
// and are not counted in its size.
void WriteUninstallRecord(uint64_t ExcludedBytes = 0);
// Removes the record of this installation's hive, when it exists.
void DeleteUninstallRecord();
