// The record form's field loop as a value: which field is read next as reads end
// forwards and back, when it is done, and the form it draws around the fields.
#include "entry/field_loop.h"

#include "entry_fixture.h"
#include "support/screen_picture.h"
#include "toolkit/palette.h"

namespace reelix {
namespace {

using testing::screen_shows;

TEST(FieldLoop, MovesOnAndBackAndIsDoneAfterTheLastField) {
  FieldLoop loop(palette_for(true), 3);
  struct Step {
    FieldExit exit;
    int field;
    Handled::Kind kind;
  };
  const Step steps[] = {
      {FieldExit::back, 1, Handled::Kind::changed},  // back from the first stays there
      {FieldExit::forward, 2, Handled::Kind::changed},
      {FieldExit::forward, 3, Handled::Kind::changed},
      {FieldExit::back, 2, Handled::Kind::changed},
      {FieldExit::forward, 3, Handled::Kind::changed},
      {FieldExit::forward, 4, Handled::Kind::done},
  };
  EXPECT_EQ(loop.field(), 1);
  for (const Step& s : steps) {
    EXPECT_EQ(loop.handle(s.exit).kind(), s.kind);
    EXPECT_EQ(loop.field(), s.field);
  }
}

TEST(FieldLoop, DrawsTheFormAroundTheFields) {
  VideoBuffer video;
  Canvas canvas(video);
  FieldLoop(palette_for(true), 15).draw(canvas);
  EXPECT_TRUE(screen_shows(video, 5, 7, R"(
┌─────────────────  Video Cassette Information  ─────────────────┐
│                                                                │
│      Title:                                 Year:              │
│  Publisher:                                 Type:              │
)",
                           R"(
rrrrrrrrrrrrrrrrrrhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhrrrrrrrrrrrrrrrrrr
rrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrr
)",
                           {{'r', 0x74}, {'h', 0x4F}}));
  EXPECT_TRUE(screen_shows(video, 19, 7, R"(
└────────────────────────────────────────────────────────────────┘
)"));
}

}  // namespace
}  // namespace reelix
