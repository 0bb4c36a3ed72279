#pragma once
// Windows in memory: each keeps its last frame in a HeadlessPresenter, events are posted by
// the caller, message boxes are recorded instead of shown. For tests and the frame dump.
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "platform/fake/HeadlessPresenter.h"
#include "platform/WindowSystem.h"

namespace platform {

class CallRecorder;

class HeadlessWindow final : public NativeWindow {
 public:
  explicit HeadlessWindow(WindowEvents& events, CallRecorder* recorder = nullptr)
      : events_(events), recorder_(recorder) {}

  FramePresenter& Presenter() override { return presenter_; }
  HeadlessPresenter& Headless() { return presenter_; }
  WindowEvents& Events() { return events_; }

  void SetCaption(const std::string& caption) override { caption_ = caption; }
  void SetVisible(bool visible) override;
  void SetSize(int width, int height) override { width_ = width, height_ = height; }
  void SetBorderless(bool borderless) override { borderless_ = borderless; }
  void SetBackground(std::uint32_t rgb) override { background_ = rgb; }
  void SetCursorVisible(bool visible) override { cursorVisible_ = visible; }

  const std::string& Caption() const { return caption_; }
  bool Visible() const { return visible_; }
  bool Borderless() const { return borderless_; }
  std::uint32_t Background() const { return background_; }
  int Width() const { return width_; }
  int Height() const { return height_; }

 private:
  WindowEvents& events_;
  CallRecorder* recorder_;
  HeadlessPresenter presenter_;
  std::string caption_;
  bool visible_ = false;
  bool borderless_ = false;
  bool cursorVisible_ = true;
  std::uint32_t background_ = 0;
  int width_ = 0;
  int height_ = 0;
};

class HeadlessWindowSystem final : public WindowSystem {
 public:
  using Event = std::function<void(ApplicationEvents&)>;

  std::unique_ptr<NativeWindow> CreateWindow(WindowEvents& events) override;
  void PumpEvents(ApplicationEvents& application, bool wait) override;
  void Wake() override;
  void PostTask(std::function<void()> task) override;
  void ShowMessageBox(const std::string& caption, const std::string& text) override;
  int ShowCursor(bool show) override;

  // Thread-safe: queues an event for the next PumpEvents.
  void Post(Event event);
  // Windows created from now on refuse the full-screen mode, as a display without it would.
  void RefuseFullScreen() { refuseFullScreen_ = true; }
  // Records ShowCursor as "windows.ShowCursor(0|1)", and the visibility of windows created from
  // now on as "window.SetVisible(0|1)"; null stops it.
  void AttachRecorder(CallRecorder* recorder) { recorder_ = recorder; }
  std::vector<std::pair<std::string, std::string>> MessageBoxes() const;
  int CursorCount() const;

 private:
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Event> events_;
  bool woken_ = false;
  std::vector<std::pair<std::string, std::string>> boxes_;
  int cursorCount_ = 0;
  bool refuseFullScreen_ = false;
  CallRecorder* recorder_ = nullptr;
};

}  // namespace platform
