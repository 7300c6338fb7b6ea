// Compiles the shared precompiled headers (see rivozor_precompiled in Rivozor.cmake).
