// libFuzzer target for the MS-NRBF reader: any bytes either decode or fail with FormatError (never a
// crash, a hang or undefined behaviour under the sanitizers), and whatever decodes writes back to a
// stream that decodes again and writes to the same bytes.
//
// With ML_FUZZ_SEED_DIR set, start-up first writes the seed corpus (the runtime's streams, the
// published examples, every record kind) into that folder; scripts/run-fuzz uses this.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "../tests/support/NrbfRuntimeVectors.h"
#include "../tests/support/NrbfTestStreams.h"
#include "engine/nrbf/Reader.h"
#include "engine/nrbf/Writer.h"

namespace {

// Small enough that one input stays fast, large enough for every shape a game profile has.
constexpr engine::nrbf::ReadLimits kLimits{.maxRecords = 1u << 16, .maxValues = 1u << 18};

void WriteSeeds(const std::filesystem::path& dir) {
    const std::vector<std::vector<uint8_t>> seeds = {
        nrbf_vectors::kSave,
        nrbf_vectors::kHeroList,
        nrbf_vectors::kCounters40,
        nrbf_vectors::kEmptiedMap,
        nrbf_vectors::kStringMap,
        nrbf_vectors::kStringList,
        nrbf_streams::DocumentMethodCall(),
        nrbf_streams::DocumentMethodReturn(),
        nrbf_streams::EveryRecordKind(),
    };
    std::filesystem::create_directories(dir);
    for (size_t i = 0; i < seeds.size(); ++i) {
        std::ofstream out(dir / ("seed-" + std::to_string(i)), std::ios::binary);
        out.write(reinterpret_cast<const char*>(seeds[i].data()),
                  static_cast<std::streamsize>(seeds[i].size()));
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    if (const char* dir = std::getenv("ML_FUZZ_SEED_DIR")) WriteSeeds(dir);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace engine::nrbf;
    Document doc;
    try {
        doc = Reader::Read({data, size}, kLimits);
    } catch (const FormatError&) {
        return 0;
    }
    const std::vector<uint8_t> once = Writer::Write(doc);
    const std::vector<uint8_t> twice = Writer::Write(Reader::Read(once, kLimits));
    if (once != twice) {
        std::fprintf(stderr, "writing back is not stable: %zu bytes, then %zu\n", once.size(), twice.size());
        std::abort();
    }
    return 0;
}
