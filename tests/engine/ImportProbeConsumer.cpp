// An import probe: calls the provider's function through its own slot for it, as libespeak-ng
// calls libpcaudio. Each build of this file links it so that the slot is of another kind.

extern "C" const char* import_probe_name();

extern "C" __attribute__((visibility("default"))) const char* import_probe_call()
{
    return import_probe_name();
}
