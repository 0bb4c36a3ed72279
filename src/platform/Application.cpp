/*
 * Owns the forms and drives the message loop. Run alternates the OnIdle handler with the window
 * system's PumpEvents until terminated_ is set. Terminate sets the flag and wakes the window
 * system, so a waiting pump returns. Closing the main form, or a quit request when there is no
 * main form, terminates. Exceptions from handlers are caught and reported through ShowException.
 */
#include "platform/Application.h"
#include "platform/StandardError.h"


Application::Application(PlatformServices services) : services_(services) {}

Application::~Application() {
  // Forms go last first, as their creation order built them.
  while (!forms_.empty()) forms_.pop_back();
}

void Application::Run() {
  while (!terminated_) {
    // A handler's exception is reported and the loop goes on: one failed event does not end
    // the program.
    try {
      bool done = true;
      // done starts true, so an idle handler that leaves it alone lets PumpEvents receive true.
      if (OnIdle) OnIdle(done);
      // A Terminate from OnIdle ends the loop here, before another pump.
      if (terminated_) break;
      services_.windows->PumpEvents(*this, done);
    } catch (const std::exception& error) {
      ShowException(error);
    }
  }
}

void Application::ProcessMessages() {
  try {
    services_.windows->PumpEvents(*this, false);
  } catch (const std::exception& error) {
    ShowException(error);
  }
}

void Application::Terminate() {
  terminated_ = true;
  services_.windows->Wake();
}

void Application::FormClosed(TForm& form) {
  if (&form == mainForm_) Terminate();
}

void Application::ShowException(const std::exception& error) {
  std::string text = error.what();
  // "disk full" is shown as "disk full."; an empty message stays empty.
  if (!text.empty() && text.back() != '.') text += '.';
  MessageBox(text, Title.empty() ? "Lagoonia" : Title);
}

void Application::MessageBox(const std::string& text, const std::string& caption) {
  platform::LogLine(text, caption);
  services_.windows->ShowMessageBox(caption, text);
}

bool Application::OpenUrl(const std::string& address) {
  return services_.urlOpener != nullptr && services_.urlOpener->Open(address);
}

void Application::ApplicationActivated() {
  if (OnActivate) OnActivate();
}

void Application::ApplicationDeactivated() {
  if (OnDeactivate) OnDeactivate();
}

void Application::ApplicationQuitRequested() {
  if (mainForm_ != nullptr) {
    mainForm_->FormCloseRequest();
  } else {
    Terminate();
  }
}
