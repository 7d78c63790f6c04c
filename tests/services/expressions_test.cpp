/*
 * Checks a table that maps expression texts to C++ functions instead of parsing them. A text is
 * defined with its function, references written with & are replaced from the local variables, and
 * the resulting text is looked up. Logical and text functions are kept apart, and a failed lookup
 * is a fault that carries the text.
 */
#include "services/expressions.h"

#include <gtest/gtest.h>

#include "services/publics.h"
#include "storage/fault.h"
#include "support/headless_runtime.h"

namespace reelix {
namespace {

TEST(Expressions, KnownTextsRunTheirFunctionsAndOthersAreFaults) {
  testing::HeadlessRuntime h;
  Expressions& expr = h.rt.expr;
  std::string title = "  ";
  // The function captures title by reference, so a later call sees its new value; no result is
  // kept between calls.
  expr.define_logical("valttl(title)", [&title](Runtime&) { return title != "  "; });
  expr.define_text("uppe(title)", [&title](Runtime&) { return title + "!"; });
  EXPECT_FALSE(expr.logical(h.rt, "valttl(title)"));
  title = "A ";
  EXPECT_TRUE(expr.logical(h.rt, "valttl(title)"));
  EXPECT_EQ(expr.text(h.rt, "uppe(title)"), "A !");
  try {
    expr.logical(h.rt, "VALTTL(title)");  // texts are matched as written
    FAIL() << "no fault";
  } catch (const RuntimeFault& f) {
    EXPECT_EQ(f.kind, FaultKind::expression);
    EXPECT_EQ(f.info, "expression error");
    EXPECT_EQ(f.model, "VALTTL(title)");
  }
  EXPECT_THROW(expr.text(h.rt, "valttl(title)"), RuntimeFault);  // a logical, not a text
}

TEST(Expressions, ReferencesAreExpandedBeforeTheTextIsLookedUp) {
  testing::HeadlessRuntime h;
  // The function is defined under the expanded text. Looking up the written form with &lookfor
  // works while LOOKFOR holds TAPE_ID; without the locals there is nothing to put in its place and
  // the lookup faults.
  h.rt.expr.define_logical("srch_item$(uppe(TAPE_ID)) .and.locfunc(recn())",
                           [](Runtime&) { return true; });
  LocalScope locals(h.rt.pub, {{"LOOKFOR", "TAPE_ID"}});
  EXPECT_TRUE(h.rt.expr.logical(h.rt, "srch_item$(uppe(&lookfor)) .and.locfunc(recn())", locals));
  EXPECT_THROW(h.rt.expr.logical(h.rt, "srch_item$(uppe(&lookfor)) .and.locfunc(recn())"),
               RuntimeFault);

  // Prepared once, the function runs without the text; forgotten, the text is unknown.
  const Expressions::Logical f =
      h.rt.expr.prepare_logical("srch_item$(uppe(&lookfor)) .and.locfunc(recn())", locals);
  EXPECT_TRUE(f(h.rt));
  // Forgetting takes the expanded text too, since that is the key the function was defined under.
  h.rt.expr.forget("srch_item$(uppe(TAPE_ID)) .and.locfunc(recn())");
  EXPECT_THROW(h.rt.expr.prepare_logical("srch_item$(uppe(&lookfor)) .and.locfunc(recn())", locals),
               RuntimeFault);
}

}  // namespace
}  // namespace reelix
