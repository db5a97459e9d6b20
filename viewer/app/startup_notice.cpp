#include "viewer/app/startup_notice.h"

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace novark::viewer {
namespace {

xcb_atom_t Atom(xcb_connection_t* connection, const char* name) {
  xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
      connection,
      xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr);
  xcb_atom_t atom = XCB_ATOM_NONE;
  if (reply != nullptr) atom = reply->atom;
  std::free(reply);
  return atom;
}

// "remove: ID=…" with the id quoted as the protocol asks.
std::string RemoveMessage(const char* id) {
  std::string message = "remove: ID=\"";
  for (const char* c = id; *c != '\0'; ++c) {
    if (*c == '"' || *c == '\\') message += '\\';
    message += *c;
  }
  message += '"';
  return message;
}

}  // namespace

bool EndStartupNotice() {
  const char* id = std::getenv("DESKTOP_STARTUP_ID");
  if (id == nullptr || *id == '\0' || std::getenv("DISPLAY") == nullptr) return false;
  int screen_number = 0;
  xcb_connection_t* connection = xcb_connect(nullptr, &screen_number);
  if (xcb_connection_has_error(connection)) {
    xcb_disconnect(connection);
    return false;
  }
  xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
  for (int i = 0; i < screen_number && screens.rem > 0; ++i) xcb_screen_next(&screens);
  const xcb_window_t root = screens.data->root;

  // The messages come from a window of the sender's own, never shown.
  const xcb_window_t window = xcb_generate_id(connection);
  const std::uint32_t override_redirect = 1;
  xcb_create_window(connection, XCB_COPY_FROM_PARENT, window, root, -100, -100, 1, 1, 0,
                    XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_OVERRIDE_REDIRECT,
                    &override_redirect);
  const xcb_atom_t begin = Atom(connection, "_NET_STARTUP_INFO_BEGIN");
  const xcb_atom_t more = Atom(connection, "_NET_STARTUP_INFO");

  // The message with its NUL, 20 bytes an event.
  const std::string message = RemoveMessage(id);
  const std::size_t length = message.size() + 1;
  for (std::size_t at = 0; at < length; at += 20) {
    xcb_client_message_event_t event = {};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 8;
    event.window = window;
    event.type = at == 0 ? begin : more;
    std::memcpy(event.data.data8, message.c_str() + at, std::min<std::size_t>(20, length - at));
    xcb_send_event(connection, 0, root, XCB_EVENT_MASK_PROPERTY_CHANGE,
                   reinterpret_cast<const char*>(&event));
  }
  xcb_destroy_window(connection, window);
  // A round trip: the server has handled every request above once it answers.
  xcb_get_input_focus_reply_t* answer =
      xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr);
  const bool sent = answer != nullptr;
  std::free(answer);
  xcb_disconnect(connection);
  return sent;
}

}  // namespace novark::viewer
