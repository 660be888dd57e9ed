// The framework's classes that a stored layout may name, beside the toolkit's own.
#pragma once

// Registers every control of the framework under its class name. The program calls it once at
// its start, before the first layout is read; calling it again changes nothing.
void RegisterFrameworkClasses();
