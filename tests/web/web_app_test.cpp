// The web page's handlers on the engine's thread: what each address answers, what reaches the
// store, and what the page refuses.
#include "web/web_app.h"

#include <gtest/gtest.h>

#include "config/list_menu.h"
#include "core/services.h"
#include "core/sjis.h"
#include "core/state.h"
#include "store/message_table.h"
#include "store/store_fixture.h"
#include "support/held_store.h"
#include "web/store_access.h"
#include "web/web_auth.h"
#include "web/web_client.h"
#include "web/web_ui.h"

namespace vxq::test {
namespace {

using web::WebResponse;

class WebAppTest : public StoreTest {
 protected:
  WebAppTest() {
    env.Write("VXQNEWS.INI", "[Config]\r\nMyCall=JA1XYZ\r\nHomeRBBS=JA1BBS\r\n");
    InstallServices(&ui, nullptr, nullptr);
    WriteStore({Entry(1, "BF", "ALL", "JPN", "JA1AAA", "261220", "first"),
                Entry(2, "BF", "ALL", "JPN", "JA2BBB", "261221", ToSjis("こんにちは <b>")),
                Entry(3, "PF", "JA1XYZ", "", "JA3CCC", "261222", "mail to me")});
    // What a peer wrote: markup that must stay text, and Japanese in Shift-JIS.
    env.Write("2", ToSjis("From: JA2BBB\r\nSubject: こんにちは <b>\r\n\r\n"
                          "<script>alert(1)</script>\r\n日本語の本文です\r\n"));
    Load();
  }
  web::WebApp& App(const std::string& hash = "") {
    app = std::make_unique<web::WebApp>(web::WebConfig{hash, {}, [this] { ++aborts; }}, ui, store);
    return *app;
  }

  web::WebUi ui{env.ui};
  web::LockedStore store{"vxq serve"};
  std::unique_ptr<web::WebApp> app;
  int aborts = 0;
};

// The list and a message show a peer's texts as text, in UTF-8, and every answer carries the
// headers that keep the page from loading or framing anything foreign.
TEST_F(WebAppTest, PeerTextsAreEscapedInTheListAndTheMessage) {
  WebClient browser(App());
  const WebResponse list = browser.Get("/");
  EXPECT_EQ(list.status, 200);
  EXPECT_NE(list.body.find("こんにちは &lt;b&gt;"), std::string::npos) << list.body;
  EXPECT_EQ(list.body.find("<b>"), std::string::npos);
  EXPECT_NE(list.body.find("href=\"/message/3\""), std::string::npos);
  EXPECT_NE(WebClient::Header(list, "Content-Security-Policy").find("default-src 'none'"),
            std::string::npos);

  const WebResponse message = browser.Get("/message/2");
  EXPECT_EQ(message.status, 200);
  EXPECT_EQ(message.contentType, "text/html; charset=utf-8");
  EXPECT_NE(message.body.find("&lt;script&gt;alert(1)&lt;/script&gt;"), std::string::npos);
  EXPECT_EQ(message.body.find("<script>alert"), std::string::npos);
  EXPECT_NE(message.body.find("日本語の本文です"), std::string::npos);
  // Newest first: 3 is above 2, 1 below it.
  EXPECT_NE(message.body.find("id=\"newer\" href=\"/message/3\""), std::string::npos);
  EXPECT_NE(message.body.find("id=\"older\" href=\"/message/1\""), std::string::npos);
}

// A message in JIS, as a subject marker says, is shown as the viewer converts it.
TEST_F(WebAppTest, JisMessageIsShownConverted) {
  env.Write("1", "Subject: first [JIS]\r\n\r\n\x1b$B$3$s$K$A$O\x1b(B JIS\r\n");
  WebClient browser(App());
  const WebResponse page = browser.Get("/message/1");
  EXPECT_NE(page.body.find("こんにちは JIS"), std::string::npos) << page.body;
  EXPECT_EQ(page.body.find("\x1b"), std::string::npos);
}

// Addresses that name nothing, or try to name a file, get a page that says so; no handler
// ever opens a path from a request.
TEST_F(WebAppTest, AddressesOutsideThePageAreRefused) {
  WebClient browser(App());
  const struct {
    const char* method;
    const char* path;
    int status;
  } cases[] = {
      {"GET", "/message/999", 404},      // no such message
      {"GET", "/message/0", 404},        // number 0 is the blank slot
      {"GET", "/message/abc", 404},      // no number
      {"GET", "/message/1234567", 404},  // longer than any message number
      {"GET", "/message/2/../../VXQNEWS.INI", 404},
      {"GET", "/FILE.IDX", 404},  // the store's files are never served
      {"GET", "/2", 404},
      {"POST", "/", 405},
      {"DELETE", "/message/2", 405},
  };
  for (const auto& c : cases) {
    const WebResponse r =
        c.method == std::string("POST") ? browser.Post(c.path) : browser.Get(c.path);
    web::WebRequest req;
    req.method = c.method;
    req.path = c.path;
    const WebResponse direct = c.method == std::string("DELETE") ? app->Handle(req) : r;
    EXPECT_EQ(direct.status, c.status) << c.method << " " << c.path;
    EXPECT_EQ(direct.body.find("msg "), std::string::npos) << c.path;
  }
}

// A changing form needs its session's token; the cookie of that session is HttpOnly and
// SameSite=Strict. Delete and revive go through the list's marks.
TEST_F(WebAppTest, ChangesNeedTheSessionsToken) {
  WebClient browser(App());
  const WebResponse first = browser.Get("/message/1");
  const std::string cookie = WebClient::Header(first, "Set-Cookie");
  EXPECT_NE(cookie.find("HttpOnly"), std::string::npos) << cookie;
  EXPECT_NE(cookie.find("SameSite=Strict"), std::string::npos) << cookie;

  EXPECT_EQ(browser.Post("/message/1/delete", {{"token", "forged"}}).status, 403);
  EXPECT_EQ(browser.Post("/message/1/delete", {{"token", ""}}).status, 403);
  // Another browser (a foreign site's form has no cookie of ours) with this page's token.
  WebClient other(*app);
  other.Get("/");
  EXPECT_EQ(other.Post("/message/1/delete", {{"token", browser.Token()}}).status, 403);
  EXPECT_EQ(Table()[EntryLookup(1)].Status, "BF");

  const WebResponse deleted = browser.Post("/message/1/delete");
  EXPECT_EQ(deleted.status, 303);
  EXPECT_EQ(WebClient::Header(deleted, "Location"), "/message/1");
  EXPECT_EQ(Table()[EntryLookup(1)].Status, "BFK");
  EXPECT_NE(browser.Get("/", {{"view", "trash"}}).body.find("/message/1?view=trash\""),
            std::string::npos);
  EXPECT_EQ(browser.Get("/").body.find("/message/1\""), std::string::npos);
  browser.Get("/message/1");
  EXPECT_EQ(browser.Post("/message/1/revive").status, 303);
  EXPECT_EQ(Table()[EntryLookup(1)].Status, "BF");
  EXPECT_EQ(browser.Post("/message/999/delete").status, 404);
  // Rows chosen in the list go together; what names no message is passed over.
  browser.Get("/");
  const WebResponse chosen = browser.Post(
      "/mark", {{"n", "1"}, {"n", "3"}, {"n", "999"}, {"n", "../2"}, {"action", "delete"}});
  EXPECT_EQ(chosen.status, 303);
  EXPECT_EQ(Table()[EntryLookup(1)].Status, "BFK");
  EXPECT_EQ(Table()[EntryLookup(2)].Status, "BF");
  EXPECT_EQ(Table()[EntryLookup(3)].Status, "PFK");
  browser.Get("/", {{"view", "trash"}});
  EXPECT_EQ(browser.Post("/mark", {{"n", "1"}, {"n", "3"}, {"action", "revive"}, {"view", "trash"}})
                .status,
            303);
  EXPECT_EQ(Table()[EntryLookup(1)].Status, "BF");
  EXPECT_EQ(Table()[EntryLookup(3)].Status, "PF");

  // A message written in a form whose token has expired is stored only after a second Send,
  // with the token of the form that came back holding it.
  const int count = Table().Count();
  const WebClient::Fields mail = {{"kind", "mail"},
                                  {"to", "JA3CCC"},
                                  {"title", "t"},
                                  {"text", "typed on a phone"},
                                  {"action", "send"}};
  WebClient::Fields stale = mail;
  stale.emplace_back("token", "old");
  const WebResponse expired = browser.Post("/compose", stale);
  EXPECT_EQ(expired.status, 403);
  EXPECT_NE(expired.body.find("typed on a phone"), std::string::npos);
  EXPECT_EQ(Table().Count(), count);
  EXPECT_EQ(browser.Post("/compose", mail).status, 303);
}

// With a password: nothing but the login page without a session, a pause after a wrong
// password during which even the right one is refused, then a session.
TEST_F(WebAppTest, PasswordLoginAndThePauseAfterAWrongOne) {
  const std::string hash = web::HashPassword("correct horse");
  ASSERT_FALSE(hash.empty());
  EXPECT_EQ(hash.find("correct"), std::string::npos);
  EXPECT_NE(hash, web::HashPassword("correct horse")) << "no salt";
  WebClient browser(App(hash));
  const WebResponse start = browser.Get("/message/2");
  EXPECT_EQ(start.status, 303);
  EXPECT_EQ(WebClient::Header(start, "Location"), "/login");
  EXPECT_EQ(browser.Post("/message/2/delete").status, 403);

  const WebResponse wrong = browser.Post("/login", {{"password", "wrong"}});
  EXPECT_EQ(wrong.status, 403);
  EXPECT_GT(wrong.delayMillis, 0);
  EXPECT_EQ(browser.Post("/login", {{"password", "correct horse"}}).status, 429);
  env.clock.Advance(Millis(2000));
  const WebResponse right = browser.Post("/login", {{"password", "correct horse"}});
  EXPECT_EQ(right.status, 303);
  EXPECT_NE(WebClient::Header(right, "Set-Cookie").find("HttpOnly"), std::string::npos);
  EXPECT_EQ(browser.Get("/message/2").status, 200);
  // Logging out ends the session on the server too.
  EXPECT_EQ(browser.Post("/logout").status, 303);
  EXPECT_EQ(browser.Get("/").status, 303);
}

// Without a password only this computer's own names are answered: a foreign site that points
// its name at 127.0.0.1 reads nothing.
TEST_F(WebAppTest, WithoutAPasswordOnlyLocalHostNamesAreAnswered) {
  web::WebApp local(web::WebConfig{"", {"127.0.0.1:8472", "localhost:8472"}, {}}, ui, store);
  EXPECT_EQ(WebClient(local, "127.0.0.1:8472").Get("/").status, 200);
  EXPECT_EQ(WebClient(local, "evil.example:8472").Get("/").status, 403);
  EXPECT_EQ(WebClient(local, "").Get("/").status, 403);
}

// A follow-up on the board with Japanese text: quoted as the desktop program quotes, stored
// held in Shift-JIS, and shown in the held list.
TEST_F(WebAppTest, JapaneseFollowUpIsStoredHeld) {
  WebClient browser(App());
  browser.Get("/message/2");
  const WebResponse form = browser.Post("/message/2/reply", {{"how", "board"}, {"quote", "0"}});
  ASSERT_EQ(form.status, 200) << form.body;
  EXPECT_NE(form.body.find("&gt;日本語の本文です"), std::string::npos) << form.body;
  EXPECT_NE(form.body.find("value=\"ALL\""), std::string::npos);
  const WebResponse stored = browser.Post("/compose", {{"kind", "bulletin"},
                                                       {"to", "ALL"},
                                                       {"at", "JPN"},
                                                       {"title", "Re: こんにちは"},
                                                       {"text", "お返事です\r\n二行目"},
                                                       {"action", "hold"}});
  ASSERT_EQ(stored.status, 303) << stored.body;
  const std::string location = WebClient::Header(stored, "Location");
  const long number = std::stol(location.substr(9));
  const MessageEntry& entry = Table()[EntryLookup(number)];
  EXPECT_EQ(entry.Status, "B$H");
  EXPECT_EQ(entry.Title, ToSjis("Re: こんにちは"));
  EXPECT_NE(env.Read(entry.Number).find(ToSjis("お返事です\r\n二行目\r\n")), std::string::npos);
  const WebResponse held = browser.Get("/", {{"view", "held"}});
  EXPECT_NE(held.body.find("Re: こんにちは"), std::string::npos) << held.body;
  // Personal mail is answered by mail only.
  EXPECT_EQ(browser.Post("/message/3/reply", {{"how", "board"}}).status, 409);

  // The held message re-edited and sent: the new version goes out, the old one never.
  EXPECT_EQ(browser.Get("/message/1/edit").status, 409);
  const WebResponse edit = browser.Get(location + "/edit");
  ASSERT_EQ(edit.status, 200);
  EXPECT_NE(edit.body.find("name=\"reedit\" value=\"" + std::to_string(number) + "\""),
            std::string::npos);
  const WebResponse sent = browser.Post("/compose", {{"kind", "bulletin"},
                                                     {"reedit", std::to_string(number)},
                                                     {"to", "ALL"},
                                                     {"at", "JPN"},
                                                     {"title", "Re: こんにちは"},
                                                     {"text", "書き直しました"},
                                                     {"action", "send"}});
  ASSERT_EQ(sent.status, 303) << sent.body;
  const long renumber = std::stol(WebClient::Header(sent, "Location").substr(9));
  EXPECT_EQ(Table()[EntryLookup(renumber)].Status, "B$");
  EXPECT_EQ(env.Read("FILE.IDX").find("\t" + std::to_string(number) + "\t"), std::string::npos);
  EXPECT_EQ(env.Read("FILE.IDX").find(ToSjis("\tRe: こんにちは")),
            env.Read("FILE.IDX").rfind(ToSjis("\tRe: こんにちは")));
}

// The list menu's entries filter the list as the main window's selector does.
TEST_F(WebAppTest, ListMenuEntriesFilterTheList) {
  env.Write("LISTMENU.TXT", ToSjis("自分あて,JA1XYZ,*,*\r\n"));
  ASSERT_TRUE(LoadListMenu(env.Path("LISTMENU.TXT")));
  WebClient browser(App());
  const WebResponse mine = browser.Get("/", {{"menu", "自分あて"}});
  EXPECT_NE(mine.body.find("<option value=\"自分あて\" selected>"), std::string::npos);
  EXPECT_NE(mine.body.find("href=\"/message/3?menu="), std::string::npos) << mine.body;
  EXPECT_EQ(mine.body.find("href=\"/message/1"), std::string::npos);
  // An entry that does not exist filters nothing.
  EXPECT_NE(browser.Get("/", {{"menu", "none"}}).body.find("href=\"/message/1\""),
            std::string::npos);
}

// What the store cannot take comes back in the form with everything typed: a character
// Shift-JIS has no code for, a missing address, another program holding the store (409,
// naming it), a run in progress.
TEST_F(WebAppTest, RefusedMessagesComeBackWhole) {
  const std::vector<std::string> numbers = Numbers();
  const WebClient::Fields mail = {{"kind", "mail"},
                                  {"to", "JA3CCC"},
                                  {"title", "hello"},
                                  {"text", "keep this text"},
                                  {"action", "send"}};
  // Another program holds the store before the page first writes.
  HeldStore held(env, "FILE.LCK");
  ASSERT_TRUE(held.Holding());
  WebClient browser(App());
  browser.Get("/compose", {{"kind", "mail"}});
  const WebResponse busy = browser.Post("/compose", mail);
  EXPECT_EQ(busy.status, 409);
  EXPECT_NE(busy.body.find("(pid " + std::to_string(held.Pid()) + ")"), std::string::npos)
      << busy.body;
  EXPECT_NE(busy.body.find("keep this text"), std::string::npos);
  EXPECT_EQ(browser.Post("/message/1/delete").status, 409);
  EXPECT_EQ(Numbers(), numbers);
  EXPECT_EQ(held.Release(), 0);
  WebClient::Fields emoji = mail;
  emoji[3].second = "smile \xF0\x9F\x98\x80";
  const WebResponse noSjis = browser.Post("/compose", emoji);
  EXPECT_EQ(noSjis.status, 422);
  EXPECT_NE(noSjis.body.find("U+1F600"), std::string::npos) << noSjis.body;
  EXPECT_NE(noSjis.body.find("smile \xF0\x9F\x98\x80"), std::string::npos);
  WebClient::Fields noAddress = mail;
  noAddress[1].second = "";
  EXPECT_EQ(browser.Post("/compose", noAddress).status, 422);

  AppState().InComm = true;
  EXPECT_EQ(browser.Post("/compose", mail).status, 409);
  EXPECT_EQ(browser.Post("/run/autopilot").status, 409);
  EXPECT_EQ(browser.Post("/run/stop").status, 303);
  EXPECT_EQ(aborts, 1);
  AppState().InComm = false;

  // Once the other program is done, the page writes, on the index as that program left it.
  const WebResponse sent = browser.Post("/compose", mail);
  EXPECT_EQ(sent.status, 303) << sent.body;
  EXPECT_EQ(Numbers().size(), numbers.size() + 2);
}

// A run asked for on the page waits for the serve loop; a second one meanwhile is refused.
TEST_F(WebAppTest, RunRequestsWaitForTheServeLoop) {
  WebClient browser(App());
  browser.Get("/run");
  EXPECT_EQ(browser.Post("/run/forward").status, 303);
  EXPECT_EQ(browser.Post("/run/autopilot").status, 409);
  EXPECT_EQ(app->TakeRunRequest(), web::RunKind::Forward);
  EXPECT_FALSE(app->TakeRunRequest());
  ui.SetPanelText(Panel::Info, ToSjis("接続中 \"<x>\""));
  const WebResponse events = browser.Get("/run/events", {{"after", "0"}});
  EXPECT_EQ(events.contentType, "application/json; charset=utf-8");
  EXPECT_NE(events.body.find("\"info\":\"接続中 \\\"\\u003cx\\u003e\\\"\""), std::string::npos)
      << events.body;
}

// The page's language follows the session's choice, not the whole program's.
TEST_F(WebAppTest, LanguageIsChosenPerSession) {
  WebClient browser(App());
  EXPECT_NE(browser.Get("/").body.find("メッセージ一覧"), std::string::npos);
  // It comes back to the page it was switched on, never to an address elsewhere.
  const struct {
    const char* back;
    const char* location;
  } backs[] = {{"/run", "/run"},
               {"/?view=held&to=ALL", "/?view=held&to=ALL"},
               {"//evil.example/", "/"},
               {"/\\evil.example/", "/"},
               {"https://evil.example/", "/"},
               {"/run\r\nSet-Cookie: x=1", "/"},
               {"", "/"}};
  for (const auto& b : backs) {
    const WebResponse r = browser.Post("/language", {{"lang", "ja"}, {"back", b.back}});
    EXPECT_EQ(WebClient::Header(r, "Location"), b.location) << b.back;
  }
  EXPECT_EQ(browser.Post("/language", {{"lang", "en"}}).status, 303);
  EXPECT_NE(browser.Get("/").body.find("<html lang=\"en\">"), std::string::npos);
  EXPECT_EQ(AppState().LanguageEnglish, 0);
  EXPECT_NE(WebClient(*app).Get("/").body.find("<html lang=\"ja\">"), std::string::npos);
}

}  // namespace
}  // namespace vxq::test
