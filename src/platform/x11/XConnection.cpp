#include "platform/x11/XConnection.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "platform/StandardError.h"

namespace platform {
namespace {

// Marks our entry among the Display's extension data; Xlib frees the entry itself when the
// display closes, and the connection object is not Xlib's to free.
int KeepConnection(XExtData*) { return 0; }

bool ExpectedOfAVanishedWindow(int code) {
  switch (code) {
    case BadWindow:
    case BadDrawable:
    case BadMatch:
    case BadGC:
    case BadValue:
      return true;
    default:
      return false;
  }
}

void SayError(Display* display, const XErrorEvent& error) {
  char text[256] = {};
  XGetErrorText(display, error.error_code, text, sizeof text);
  LogLine("X error: " + std::string(text) + " (request " + std::to_string(error.request_code) + ")");
}

}  // namespace

std::unique_ptr<XConnection> XConnection::Open() {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return nullptr;
  return std::unique_ptr<XConnection>(new XConnection(display));
}

XConnection::XConnection(Display* display) : display_(display) {
  // The entry is allocated as Xlib allocates, since Xlib frees it with the display.
  auto* entry = static_cast<XExtData*>(std::calloc(1, sizeof(XExtData)));
  if (entry != nullptr) {
    entry->number = XAddExtension(display_)->extension;  // unique on this display
    entry->free_private = &KeepConnection;
    entry->private_data = reinterpret_cast<XPointer>(this);
    XEDataObject object;
    object.display = display_;
    XAddToExtensionList(XEHeadOfExtensionList(object), entry);
  }
  // The handlers are the process's; they find the connection by its Display.
  XSetErrorHandler(&XConnection::HandleError);
  XSetIOErrorHandler(&XConnection::HandleIOError);
  XSetIOErrorExitHandler(display_, &XConnection::ConnectionLost, this);
}

XConnection::~XConnection() {
  // A lost connection cannot be closed any more; the process is ending anyway.
  if (lost_) {
    XEDataObject object;
    object.display = display_;
    for (XExtData* data = *XEHeadOfExtensionList(object); data != nullptr; data = data->next) {
      if (data->free_private == &KeepConnection) data->private_data = nullptr;
    }
    return;
  }
  XCloseDisplay(display_);
}

XConnection* XConnection::Of(Display* display) {
  XEDataObject object;
  object.display = display;
  for (XExtData* data = *XEHeadOfExtensionList(object); data != nullptr; data = data->next) {
    if (data->free_private == &KeepConnection) return reinterpret_cast<XConnection*>(data->private_data);
  }
  return nullptr;
}

bool XConnection::Vanished(XID resource) const {
  return std::find(vanished_.begin(), vanished_.end(), resource) != vanished_.end();
}

void XConnection::Note(const XErrorEvent& error) {
  if (error.error_code == BadWindow || error.error_code == BadDrawable) {
    if (!Vanished(error.resourceid)) vanished_.push_back(error.resourceid);
  }
  if (trapFrom_ != 0 && error.serial >= trapFrom_) {
    trapFailed_ = true;
    return;
  }
  if (ExpectedOfAVanishedWindow(error.error_code)) return;
  SayError(display_, error);
}

int XConnection::HandleError(Display* display, XErrorEvent* error) {
  if (XConnection* connection = Of(display)) {
    connection->Note(*error);
    return 0;
  }
  // Another library's connection: said, never fatal (Xlib's own handler would end the process).
  SayError(display, *error);
  return 0;
}

int XConnection::HandleIOError(Display* display) {
  // Ours are quiet: their exit handler ends the run cleanly. Another library's connection goes
  // on to Xlib's exit handler, which ends the process.
  if (Of(display) == nullptr) LogLine("the connection to the X server was lost");
  return 0;
}

void XConnection::ConnectionLost(Display*, void* self) {
  static_cast<XConnection*>(self)->lost_ = true;
}

}  // namespace platform
