#pragma once
// The application object: the forms, the message loop with its idle, activate and deactivate
// events, and the standard exception report.
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/Components.h"
#include "platform/DisplayDriver.h"
#include "platform/SoundPlayer.h"
#include "platform/TimerService.h"
#include "platform/UrlOpener.h"
#include "platform/WindowSystem.h"

struct PlatformServices {
  platform::WindowSystem* windows = nullptr;
  platform::DisplayDriver* display = nullptr;
  platform::TimerService* timers = nullptr;
  platform::SoundPlayer* sound = nullptr;  // none: a silent run
  platform::UrlOpener* urlOpener = nullptr;  // none: no page is opened
};

class Application final : public platform::ApplicationEvents {
 public:
  explicit Application(PlatformServices services);
  ~Application() override;

  void Initialize() {}

  // Creates a form and runs its creation handler; the first form created is the main form.
  template <typename Form, typename... Args>
  Form* CreateForm(Args&&... args) {
    auto form = std::make_unique<Form>(*this, std::forward<Args>(args)...);
    Form* created = form.get();
    forms_.push_back(std::move(form));
    if (mainForm_ == nullptr) mainForm_ = created;
    created->FormCreate();
    return created;
  }

  // The message loop: runs until the main form closes or Terminate is called. An exception
  // that escapes a handler is reported with ShowException, and the loop goes on.
  void Run();
  // Handles all pending messages and returns; a handler's exception is reported the same way.
  void ProcessMessages();
  void Terminate();
  bool Terminated() const { return terminated_; }

  // The standard report of an exception: a message box with its message.
  void ShowException(const std::exception& error);
  void MessageBox(const std::string& text, const std::string& caption);
  // Hands an http(s) address to the user's browser, as the shell's "open" does; false when it
  // is refused or nothing could be started.
  bool OpenUrl(const std::string& address);

  TForm* MainForm() const { return mainForm_; }
  void FormClosed(TForm& form);

  platform::WindowSystem& Windows() const { return *services_.windows; }
  platform::DisplayDriver& Display() const { return *services_.display; }
  platform::TimerService& Timers() const { return *services_.timers; }
  platform::SoundPlayer* Sound() const { return services_.sound; }

  std::string Title;
  // Called when the queue is empty; setting `done` to false asks to be called again at once.
  std::function<void(bool& done)> OnIdle;
  std::function<void()> OnActivate;
  std::function<void()> OnDeactivate;

  void ApplicationActivated() override;
  void ApplicationDeactivated() override;
  void ApplicationQuitRequested() override;

 private:
  PlatformServices services_;
  std::vector<std::unique_ptr<TForm>> forms_;
  TForm* mainForm_ = nullptr;
  bool terminated_ = false;
};
