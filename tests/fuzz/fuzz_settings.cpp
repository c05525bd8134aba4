// The settings file's text form over any bytes.

#include "core/settings_text.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    (void)settings_text::parse(QString::fromUtf8(fuzzBytes(data, size)));
    return 0;
}
