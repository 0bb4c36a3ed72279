// The text handed between threads: a reader sees the old or the new text whole. Run under
// ThreadSanitizer, this also shows that no access races.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

#include "platform/AtomicText.h"

namespace {

TEST(AtomicText, ReadersSeeOneWholeTextOrTheOtherWhileAWriterSwapsThem) {
  const std::string first(5000, 'a');
  const std::string second(3, 'b');
  platform::AtomicText text(first);
  std::atomic<bool> reading{false};
  std::atomic<bool> stop{false};
  std::thread writer([&] {
    // Starts once the reader does, so that on a busy machine the two still overlap.
    while (!reading.load()) std::this_thread::yield();
    for (int i = 0; i < 20000; ++i) EXPECT_TRUE(text.Store(i % 2 == 0 ? second : first));
    stop = true;
  });
  bool whole = true;
  do {
    const auto seen = text.Load();
    whole = whole && (*seen == first || *seen == second);
    reading = true;
  } while (!stop.load());
  writer.join();
  EXPECT_TRUE(whole);
  EXPECT_FALSE(text.Store(*text.Load())) << "an equal text is not stored again";
}

}  // namespace
