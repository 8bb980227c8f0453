/*
 * Checks how the communication state appears in the window's panels and buttons, using the fake UI
 * of TestEnv, which records each panel's text and the enabled flags. Switching communication on
 * fills the status bar and empties the info panel, and switching it off also clears five further
 * panels.
 */
#include "core/indicators.h"

#include <gtest/gtest.h>

#include "core/sjis.h"
#include "core/state.h"
#include "support/test_env.h"

namespace vxq {
namespace {

// The panels ComPanelClear() empties; ComStatusOn() must leave them alone.
const Panel kFive[] = {Panel::Rcv, Panel::Title, Panel::Call, Panel::Atbbs, Panel::ToField};

TEST(Indicators, CommunicationOnAndOff) {
  for (int english : {0, 1}) {
    test::TestEnv env;
    AppState().LanguageEnglish = english;
    for (Panel p : kFive) env.ui.panels[p] = "x";
    env.ui.panels[Panel::Info] = "x";
    ComStatusOn();
    EXPECT_EQ(env.ui.panels[Panel::Info], "");
    EXPECT_EQ(env.ui.panels[Panel::StatusBar1], english ? "Now Communication" : ToSjis("通信中"));
    EXPECT_TRUE(env.ui.stopEnabled);
    EXPECT_EQ(env.ui.panels[Panel::Rcv], "x");  // left as it was

    ComStatusOff();
    // In English the idle state has no text at all.
    const std::string idle = english ? "" : ToSjis("非通信中");
    EXPECT_EQ(env.ui.panels[Panel::Info], idle);
    EXPECT_EQ(env.ui.panels[Panel::StatusBar1], idle);
    for (Panel p : kFive) EXPECT_EQ(env.ui.panels[p], "");
    EXPECT_FALSE(env.ui.stopEnabled);
  }
}

TEST(Indicators, PanelClearTouchesOnlyTheFive) {
  test::TestEnv env;
  env.ui.panels[Panel::Info] = "info";
  ComPanelClear();
  for (Panel p : kFive) EXPECT_EQ(env.ui.panels[p], "");
  EXPECT_EQ(env.ui.panels[Panel::Info], "info");
  // No entry at all means that the panel was never written, not even with empty text.
  EXPECT_EQ(env.ui.panels.count(Panel::StatusBar1), 0u);
}

TEST(Indicators, PointerAndComposeButtons) {
  test::TestEnv env;
  MouseWait();
  EXPECT_TRUE(env.ui.busy);
  MouseNormal();
  EXPECT_FALSE(env.ui.busy);
  ToolBarDisable();
  EXPECT_FALSE(env.ui.composeEnabled);
  ToolBarEnable();
  EXPECT_TRUE(env.ui.composeEnabled);
}

}  // namespace
}  // namespace vxq
