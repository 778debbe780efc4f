// The start-up benchmark's eye on the display, as a window manager sees a program start: the
// moments its windows are mapped, the moment a window's opacity reaches full, the moment a
// mapped window first draws (as a compositor learns it, through the damage extension) and the
// moment it answers a _NET_WM_PING, which its toolkit answers from the event loop of its
// window's thread, so a window that answers takes input; then, pinged again and again, how
// long at a time that thread holds the window.
#pragma once
#include <poll.h>
#include <time.h>
#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace tb::bench {

inline int64_t MonotonicNs() {
  timespec t{};
  ::clock_gettime(CLOCK_MONOTONIC, &t);
  return int64_t(t.tv_sec) * 1000000000 + t.tv_nsec;
}

class DisplayWatch {
 public:
  // What one program did on the display, in nanoseconds of the monotonic clock; 0 when not seen.
  struct Seen {
    int64_t firstMapped = 0;  // its first window (the loading window, when it has one)
    int64_t opaque = 0;       // the first window's opacity at full after it was mapped
    int64_t mapped = 0;       // the window asked for, mapped
    int64_t answered = 0;     // that window's answer to the ping sent when it was mapped
    int64_t drawn = 0;        // that window's first drawing on the screen
    uint32_t window = 0;      // the window asked for
    // It stands drawn and takes input: the later of the two.
    int64_t Ready() const { return std::max(answered, drawn); }
  };

  // On $DISPLAY; Connected() says whether it is there.
  DisplayWatch() : c_(xcb_connect(nullptr, nullptr)) {
    if (xcb_connection_has_error(c_)) return;
    root_ = xcb_setup_roots_iterator(xcb_get_setup(c_)).data->root;
    // The maps of top-level windows, and the ping answers a toolkit sends to the root.
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    xcb_change_window_attributes(c_, root_, XCB_CW_EVENT_MASK, &mask);
    protocols_ = Atom("WM_PROTOCOLS");
    ping_ = Atom("_NET_WM_PING");
    pid_ = Atom("_NET_WM_PID");
    name_ = Atom("_NET_WM_NAME");
    opacity_ = Atom("_NET_WM_WINDOW_OPACITY");
    // A window's first drawing is told once by a damage object made with the window.
    if (const xcb_query_extension_reply_t* damage = xcb_get_extension_data(c_, &xcb_damage_id);
        damage && damage->present) {
      std::free(xcb_damage_query_version_reply(c_, xcb_damage_query_version(c_, 1, 1), nullptr));
      damageNotify_ = uint8_t(damage->first_event + XCB_DAMAGE_NOTIFY);
    }
    xcb_flush(c_);
  }
  ~DisplayWatch() { xcb_disconnect(c_); }
  DisplayWatch(const DisplayWatch&) = delete;
  DisplayWatch& operator=(const DisplayWatch&) = delete;

  // On a display whose server tells what windows draw.
  bool Connected() const { return root_ != 0 && damageNotify_ != 0; }

  // The longest wait for an answer, in nanoseconds: the longest the window took no input,
  // from `since` on; `length` -1 when the last ping was never answered.
  struct Hold {
    int64_t length = 0, since = 0;
  };
  // Pings `window` for `spanMs`, each ping `gapMs` after the last one's answer. The last ping
  // is waited for past the span, at most `timeoutMs`.
  Hold LongestHold(uint32_t window, int spanMs, int gapMs, int timeoutMs) {
    const int64_t end = MonotonicNs() + int64_t(spanMs) * 1000000;
    Hold longest;
    int64_t sent = 0, next = MonotonicNs();
    while (true) {
      const int64_t now = MonotonicNs();
      if (sent == 0) {
        if (now >= end) return longest;
        if (now >= next) {
          Ping(window);
          sent = now;
        }
      } else if (now - sent > int64_t(timeoutMs) * 1000000 || xcb_connection_has_error(c_)) {
        return {-1, sent};
      }
      xcb_generic_event_t* e = xcb_poll_for_event(c_);
      if (!e) {
        // Until the next ping is due, or a millisecond at a time while one is out.
        const int64_t waitNs = sent ? 1000000 : std::max<int64_t>(next - now, 0);
        pollfd fd{xcb_get_file_descriptor(c_), POLLIN, 0};
        const timespec wait{time_t(waitNs / 1000000000), long(waitNs % 1000000000)};
        ::ppoll(&fd, 1, &wait, nullptr);
        continue;
      }
      const int64_t at = MonotonicNs();
      const auto* m = reinterpret_cast<xcb_client_message_event_t*>(e);
      if (sent && (e->response_type & 0x7f) == XCB_CLIENT_MESSAGE && m->type == protocols_ && m->format == 32 &&
          m->data.data32[0] == ping_ && m->data.data32[2] == window) {
        if (at - sent > longest.length) longest = {at - sent, sent};
        sent = 0;
        next = at + int64_t(gapMs) * 1000000;
      }
      std::free(e);
    }
  }

  // Watches the windows of process `pid` until the window titled other than `firstTitle`
  // (any window when empty) has answered, and drawn when `untilDrawn`, or `timeoutMs`
  // passes: then `seen.answered` or `seen.drawn` stays 0.
  Seen Watch(int64_t pid, const std::string& firstTitle, int timeoutMs, bool untilDrawn) {
    Seen seen;
    xcb_window_t first = 0, asked = 0;
    // The first drawing of each window made meanwhile.
    std::map<xcb_window_t, int64_t> drawn;
    // The top-level windows made meanwhile, not yet seen on the screen.
    std::vector<xcb_window_t> unmapped;
    const int64_t deadline = MonotonicNs() + int64_t(timeoutMs) * 1000000;
    while (seen.answered == 0 || (untilDrawn && seen.drawn == 0)) {
      xcb_generic_event_t* e = xcb_poll_for_event(c_);
      if (!e) {
        const int64_t left = (deadline - MonotonicNs()) / 1000000;
        if (left <= 0 || xcb_connection_has_error(c_)) break;
        pollfd fd{xcb_get_file_descriptor(c_), POLLIN, 0};
        ::poll(&fd, 1, int(left));
        continue;
      }
      const int64_t at = MonotonicNs();
      if ((e->response_type & 0x7f) == damageNotify_) {
        const xcb_window_t w = reinterpret_cast<xcb_damage_notify_event_t*>(e)->drawable;
        drawn.try_emplace(w, at);
        if (w == asked && seen.drawn == 0) seen.drawn = at;
        std::free(e);
        continue;
      }
      switch (e->response_type & 0x7f) {
        case XCB_CREATE_NOTIFY: {
          // Its maps, opacity changes and drawing are seen from its making on.
          const auto* c = reinterpret_cast<xcb_create_notify_event_t*>(e);
          if (c->override_redirect) break;
          const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE | XCB_EVENT_MASK_STRUCTURE_NOTIFY;
          xcb_change_window_attributes(c_, c->window, XCB_CW_EVENT_MASK, &mask);
          xcb_damage_create(c_, xcb_generate_id(c_), c->window, XCB_DAMAGE_REPORT_LEVEL_NON_EMPTY);
          xcb_flush(c_);
          unmapped.push_back(c->window);
          break;
        }
        case XCB_MAP_NOTIFY: {
          // A window manager maps a program's window inside a frame of its own, and the
          // window is on the screen once both are mapped, in whichever order: at each map,
          // the program's windows made meanwhile that have become viewable are mapped now.
          if (reinterpret_cast<xcb_map_notify_event_t*>(e)->override_redirect) break;
          for (auto w = unmapped.begin(); w != unmapped.end();) {
            if (!Viewable(*w)) {
              ++w;
              continue;
            }
            const xcb_window_t window = *w;
            w = unmapped.erase(w);
            if (Cardinal(window, pid_, 0) != uint32_t(pid)) continue;
            if (first == 0) {
              first = window;
              seen.firstMapped = at;
            }
            if (asked == 0 && (firstTitle.empty() || Name(window) != firstTitle)) {
              asked = window;
              seen.window = asked;
              seen.mapped = at;
              if (const auto d = drawn.find(asked); d != drawn.end()) seen.drawn = d->second;
              Ping(asked);
            }
          }
          break;
        }
        case XCB_PROPERTY_NOTIFY: {
          const auto* p = reinterpret_cast<xcb_property_notify_event_t*>(e);
          if (p->window == first && p->atom == opacity_ && seen.opaque == 0 &&
              (p->state == XCB_PROPERTY_DELETE || Cardinal(first, opacity_, 0) == 0xffffffffu))
            seen.opaque = at;
          break;
        }
        case XCB_CLIENT_MESSAGE: {
          const auto* m = reinterpret_cast<xcb_client_message_event_t*>(e);
          if (asked != 0 && m->type == protocols_ && m->format == 32 && m->data.data32[0] == ping_ &&
              m->data.data32[2] == asked)
            seen.answered = at;
          break;
        }
        default:
          break;
      }
      std::free(e);
    }
    return seen;
  }

 private:
  xcb_atom_t Atom(const char* name) {
    xcb_intern_atom_reply_t* r = xcb_intern_atom_reply(c_, xcb_intern_atom(c_, 0, uint16_t(std::strlen(name)), name), nullptr);
    const xcb_atom_t atom = r ? r->atom : 0;
    std::free(r);
    return atom;
  }
  // A window's property, read whole, handed to `read`.
  template <typename Read>
  void Property(xcb_window_t w, xcb_atom_t atom, Read&& read) {
    xcb_get_property_reply_t* r =
        xcb_get_property_reply(c_, xcb_get_property(c_, 0, w, atom, XCB_GET_PROPERTY_TYPE_ANY, 0, 1024), nullptr);
    if (r) read(*r);
    std::free(r);
  }
  // A property's first 32-bit value; `otherwise` when missing.
  uint32_t Cardinal(xcb_window_t w, xcb_atom_t atom, uint32_t otherwise) {
    uint32_t value = otherwise;
    Property(w, atom, [&](xcb_get_property_reply_t& r) {
      if (r.format == 32 && xcb_get_property_value_length(&r) >= 4) std::memcpy(&value, xcb_get_property_value(&r), 4);
    });
    return value;
  }
  // Mapped, and so are the windows it stands in.
  bool Viewable(xcb_window_t w) {
    xcb_get_window_attributes_reply_t* r = xcb_get_window_attributes_reply(c_, xcb_get_window_attributes(c_, w), nullptr);
    const bool viewable = r && r->map_state == XCB_MAP_STATE_VIEWABLE;
    std::free(r);
    return viewable;
  }
  std::string Name(xcb_window_t w) {
    std::string name;
    Property(w, name_, [&](xcb_get_property_reply_t& r) {
      name.assign(static_cast<const char*>(xcb_get_property_value(&r)), size_t(xcb_get_property_value_length(&r)));
    });
    return name;
  }
  void Ping(xcb_window_t w) {
    xcb_client_message_event_t m{};
    m.response_type = XCB_CLIENT_MESSAGE;
    m.format = 32;
    m.window = w;
    m.type = protocols_;
    m.data.data32[0] = ping_;
    m.data.data32[1] = XCB_CURRENT_TIME;
    m.data.data32[2] = w;
    // No mask: the event goes to the window's own client.
    xcb_send_event(c_, 0, w, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&m));
    xcb_flush(c_);
  }

  xcb_connection_t* c_;
  xcb_window_t root_ = 0;
  xcb_atom_t protocols_ = 0, ping_ = 0, pid_ = 0, name_ = 0, opacity_ = 0;
  uint8_t damageNotify_ = 0;  // the damage extension's event; 0 without it
};

}  // namespace tb::bench
