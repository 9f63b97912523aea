#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "any.h"
#include "singleton.h"

namespace {

struct Counted {
  static inline int live = 0, destroyed = 0;
  Counted() { ++live; }
  Counted(const Counted&) { ++live; }
  ~Counted() {
    --live;
    ++destroyed;
  }
};

TEST(AnyTest, EmptyHolderIsNullAndCastsThrowBadCast) {
  Any a;
  EXPECT_TRUE(a.IsNull());
  EXPECT_TRUE(a.IsType<void>());
  try {
    a.AnyCast<int>();
    FAIL();
  } catch (const std::bad_cast& e) {
    EXPECT_STREQ(e.what(), "bad cast");
  }
}

TEST(AnyTest, StoresDecayedTypeAndKeepsValueOnBadCast) {
  const std::string s = "text";
  Any a(s);
  EXPECT_TRUE(a.IsType<std::string>());
  EXPECT_FALSE(a.IsType<const char*>());
  EXPECT_THROW(a.AnyCast<int>(), std::bad_cast);
  EXPECT_EQ(a.AnyCast<std::string>(), "text");
  std::vector<int> target;
  Any p(&target);
  p.AnyCast<std::vector<int>*>()->push_back(3);
  EXPECT_EQ(target.size(), 1u);
}

TEST(AnyTest, MoveDestroysOldValueOnceAndPointersAreNotOwned) {
  Counted::destroyed = 0;
  {
    Any target{Counted()};
    const int before = Counted::destroyed;
    Any source{Counted()};
    target = std::move(source);
    EXPECT_EQ(Counted::destroyed - before, 2);  // the temporary and target's old value
    EXPECT_TRUE(source.IsNull());
  }
  EXPECT_EQ(Counted::live, 0);
  int value = 7;
  { Any p(&value); }
  EXPECT_EQ(value, 7);
}

struct Manager : tovk::singleton<Manager> {
  Manager() { ++constructed; }
  static inline std::atomic<int> constructed{0};
};

TEST(SingletonTest, ConcurrentFirstUseBuildsOnce) {
  std::vector<std::thread> ts;
  std::vector<Manager*> seen(8);
  for (int i = 0; i < 8; ++i) ts.emplace_back([&, i] { seen[i] = Manager::Instance(); });
  for (auto& t : ts) t.join();
  for (auto* p : seen) EXPECT_EQ(p, seen[0]);
  EXPECT_EQ(Manager::constructed.load(), 1);
}

struct HeapThing : tovk::heap_singleton<HeapThing> {};
struct FormOne : tovk::singleton<FormOne, 1> {
  int value = 42;
};

TEST(SingletonTest, HeapAndFormOneReturnOneInstance) {
  EXPECT_EQ(HeapThing::Instance(), HeapThing::Instance());
  EXPECT_EQ(FormOne::Instance(), FormOne::Instance());
  EXPECT_EQ(FormOne::Instance()->value, 42);
}

struct Revived : tovk::singleton<Revived, 1> {
  Revived() { Note("built"); }
  ~Revived() override { Note("destroyed"); }
  static void Note(const char* what) {
    if (FILE* f = std::fopen(path, "a")) {
      std::fprintf(f, "%s;", what);
      std::fclose(f);
    }
  }
  static inline char path[256] = {0};
};

TEST(SingletonTest, FormOneUsedAfterExitTimeDestructionIsRebuiltAndDestroyedAgain) {
  std::snprintf(Revived::path, sizeof(Revived::path), "/tmp/zu_revived_%d.txt", static_cast<int>(getpid()));
  std::remove(Revived::path);
  const pid_t child = fork();
  if (child == 0) {
    // Registered before the instance exists, so it runs after the instance's exit-time destruction.
    std::atexit([] { Revived::Instance()->Note("used"); });
    Revived::Instance();
    std::exit(0);
  }
  int status = 0;
  waitpid(child, &status, 0);
  char buf[256] = {0};
  if (FILE* f = std::fopen(Revived::path, "r")) {
    std::fgets(buf, sizeof(buf), f);
    std::fclose(f);
  }
  std::remove(Revived::path);
  EXPECT_STREQ(buf, "built;destroyed;built;used;destroyed;");
}

}  // namespace
