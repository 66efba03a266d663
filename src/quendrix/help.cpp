// The help viewer: a topic over the whole window, its links chosen with Tab and followed
// with Enter or the mouse, a history to go back through, scrolling by keys and wheel.
#include "quendrix/help.h"

#include <algorithm>

namespace quendrix {

namespace scr = duzevavad::screen;

namespace {

// At most this many topics are remembered to go back to.
constexpr size_t kHistory = 20;

}  // namespace

// Splits the text at '\n' and drops one empty last line left by a final newline. Each "<...>"
// becomes a link spanning both brackets: "see <Keyboard>" gives x0 4, x1 14 and the name
// "Keyboard". A '<' with no '>' after it ends the links on that line. The view returns to the top
// with the first link selected, or -1 when there are none.
void Editor::showTopic(HelpView& v, std::string_view name) const {
  Topic t = TopicText(TopicName(name), keyMode());
  v.title = t.title;
  v.lines.clear();
  v.links.clear();
  std::u32string all = DecodeAll(t.text);
  size_t at = 0;
  for (;;) {
    size_t nl = all.find(U'\n', at);
    v.lines.push_back(all.substr(at, nl == std::u32string::npos ? std::u32string::npos : nl - at));
    if (nl == std::u32string::npos) break;
    at = nl + 1;
  }
  if (!v.lines.empty() && v.lines.back().empty()) v.lines.pop_back();
  for (size_t y = 0; y < v.lines.size(); ++y) {
    const std::u32string& l = v.lines[y];
    for (size_t x = l.find(U'<'); x != std::u32string::npos; x = l.find(U'<', x)) {
      size_t end = l.find(U'>', x + 1);
      if (end == std::u32string::npos) break;
      v.links.push_back({static_cast<int>(y), static_cast<int>(x), static_cast<int>(end + 1),
                         EncodeAll(l.substr(x + 1, end - x - 1))});
      x = end + 1;
    }
  }
  v.top = 0;
  v.sel = v.links.empty() ? -1 : 0;
}

// The editor is drawn underneath, then a box from row 1 of height rows-2. Text starts at row 2 and
// column 2. Links are drawn again over the plain text in link colours; a link starting too far
// right is skipped, and others are cut at cols-2.
void Editor::drawHelp(const HelpView& v) {
  draw();
  int rows = ui_.rows, cols = ui_.cols;
  int h = rows - 2;
  fill(0, 1, cols, h, U' ', kSlotHelp);
  box(0, 1, cols, h, DecodeAll("HELP: " + v.title), kSlotHelp, kSlotTitle);
  // The box borders and the rows around it leave rows-4 lines of text: 21 on a 25-row screen.
  int shown = std::max(0, rows - 4);
  for (int i = 0; i < shown && v.top + i < static_cast<int>(v.lines.size()); ++i) {
    const std::u32string& l = v.lines[static_cast<size_t>(v.top + i)];
    put(2, 2 + i, std::u32string_view(l).substr(0, static_cast<size_t>(std::max(0, cols - 4))), kSlotHelp);
  }
  for (size_t k = 0; k < v.links.size(); ++k) {
    const HelpLink& ln = v.links[k];
    if (ln.y < v.top || ln.y >= v.top + shown) continue;
    if (ln.x0 + 2 >= cols - 2) continue;
    std::u32string text = U"<" + DecodeAll(ln.name) + U">";
    text = text.substr(0, static_cast<size_t>(cols - 2 - (ln.x0 + 2)));
    put(ln.x0 + 2, ln.y - v.top + 2, text, static_cast<int>(k) == v.sel ? kSlotHelpLinkSel : kSlotHelpLink);
  }
  drawRef("F1=Help  Enter=Display  Esc=Cancel  Tab=Next Topic  Alt+F1=Back", false);
  scr_.ShowCursor(0, 0, scr::Cursor::Hidden);
}

// Does nothing while nestedErr_ holds an error; a failure to flush or read an event is stored
// there and closes the viewer.
void Editor::helpFor(std::string_view topic) {
  if (nestedErr_) return;
  HelpView v;
  showTopic(v, topic);
  // Pushes the current title and drops the oldest entry beyond kHistory. The history is moved
  // aside around showTopic so the new topic keeps it.
  auto follow = [&](const std::string& name) {
    v.history.push_back(v.title);
    if (v.history.size() > kHistory) v.history.erase(v.history.begin());
    std::vector<std::string> keep = std::move(v.history);
    showTopic(v, name);
    v.history = std::move(keep);
  };
  for (;;) {
    drawHelp(v);
    if (auto f = scr_.Flush(); !f) {
      nestedErr_ = f.error();
      return;
    }
    auto got = scr_.PollEvent();
    if (!got) {
      nestedErr_ = got.error();
      return;
    }
    const scr::Event& ev = *got;
    if (ev.resize) continue;
    const int page = std::max(1, ui_.rows - 4);
    // The last page ends on the last line: 50 lines with a 21-line page give a top of at most 29.
    const int maxTop = std::max(0, static_cast<int>(v.lines.size()) - page);
    const int n = static_cast<int>(v.links.size());
    if (ev.key == scr::Key::Mouse) {
      if (ev.mouse == scr::MouseKind::WheelUp) v.top = std::max(0, v.top - 3);
      if (ev.mouse == scr::MouseKind::WheelDown) v.top = std::min(maxTop, v.top + 3);
      if (ev.mouse != scr::MouseKind::Press) continue;
      for (int k = 0; k < n; ++k) {
        const HelpLink& ln = v.links[static_cast<size_t>(k)];
        // A press must fall on the link's row within the shown page and inside its columns, each
        // shifted by the box's offset of 2.
        if (ev.y == ln.y - v.top + 2 && ev.y >= 2 && ev.y < 2 + page && ev.x >= ln.x0 + 2 && ev.x < ln.x1 + 2) {
          follow(ln.name);
          break;
        }
      }
      continue;
    }
    switch (ev.key) {
      case scr::Key::Escape:
        return;
      case scr::Key::Backspace:
      case scr::Key::F1:
      case scr::Key::Enter: {
        // Backspace and Alt+F1 go back; Enter, and F1 without Alt, follow the selected link.
        bool back = ev.key == scr::Key::Backspace || (ev.key == scr::Key::F1 && (ev.mod & scr::kModAlt));
        if (!back) {
          if (v.sel >= 0) follow(v.links[static_cast<size_t>(v.sel)].name);
        } else if (!v.history.empty()) {
          std::string prev = std::move(v.history.back());
          v.history.pop_back();
          std::vector<std::string> keep = std::move(v.history);
          showTopic(v, prev);
          v.history = std::move(keep);
        }
        break;
      }
      case scr::Key::Tab:
        if (n == 0) break;
        // Shift+Tab adds n-1, which steps back while keeping the remainder positive: with 3 links,
        // 0 becomes 2. A link off the page scrolls to about mid-page.
        v.sel = (v.sel + ((ev.mod & scr::kModShift) ? n - 1 : 1)) % n;
        if (int y = v.links[static_cast<size_t>(v.sel)].y; y < v.top || y >= v.top + page)
          v.top = std::max(0, y - page / 2);
        break;
      case scr::Key::Up:
        v.top = std::max(0, v.top - 1);
        break;
      case scr::Key::Down:
        v.top = std::min(maxTop, v.top + 1);
        break;
      case scr::Key::PgUp:
        v.top = std::max(0, v.top - page);
        break;
      case scr::Key::PgDn:
        v.top = std::min(maxTop, v.top + page);
        break;
      default:
        break;
    }
  }
}

void Editor::helpGettingStarted() { helpFor("Getting Started"); }
void Editor::helpKeyboard() { helpFor("Keyboard"); }
void Editor::helpKeyCodes() { helpFor("Key Codes"); }

}  // namespace quendrix
