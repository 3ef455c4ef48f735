// The library whose function the import probes call: its answer names it, so a test can tell
// whether a call reached it or a stand-in.

extern "C" __attribute__((visibility("default"))) const char* import_probe_name()
{
    return "provider";
}
