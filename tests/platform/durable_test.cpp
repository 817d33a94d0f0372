// A written file is flushed to the disk before it takes its final name (the recorder's packs).
#include "platform/native/durable.h"

#include <gtest/gtest.h>

#include "temp_dir.h"

namespace fw::platform {
namespace {

TEST(FlushToDiskTest, AnExistingFileIsFlushedAndAMissingOneIsNot) {
    test::TempDir dir;
    dir.put("flight.pack.gz.part", "bytes");
    EXPECT_TRUE(FlushToDisk(dir.str() + "/flight.pack.gz.part"));
    EXPECT_FALSE(FlushToDisk(dir.str() + "/missing.part"));
}

}  // namespace
}  // namespace fw::platform
