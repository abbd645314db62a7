// Property lists come from the app's resources and may be damaged: parsing any bytes must
// end in a value or a clean refusal.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fw/PropertyList.h"
#include "fw/Value.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    fw::Value value;
    std::string error;
    fw::PropertyList::parse(text, value, &error);
    return 0;
}
