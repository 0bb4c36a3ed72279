#pragma once
// A minimal component model: components with an owner that destroys them, a class name, a
// parent control and a size; forms with a window. Only what the system's forms use.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/WindowSystem.h"

class Application;

class TComponent {
 public:
  explicit TComponent(TComponent* owner);
  virtual ~TComponent();
  TComponent(const TComponent&) = delete;
  TComponent& operator=(const TComponent&) = delete;

  // The class name, as the form designer's streaming knows it.
  virtual std::string ClassName() const { return "TComponent"; }

  TComponent* Owner() const { return owner_; }
  int ComponentCount() const { return static_cast<int>(components_.size()); }
  TComponent* Components(int index) const { return components_[static_cast<std::size_t>(index)]; }

  std::string Name;

 private:
  TComponent* owner_;
  std::vector<TComponent*> components_;  // owned; destroyed last first
};

// Creates a component that its owner will destroy.
template <typename T, typename Owner, typename... Args>
T* MakeComponent(Owner* owner, Args&&... args) {
  return new T(owner, std::forward<Args>(args)...);
}

class TControl : public TComponent {
 public:
  using TComponent::TComponent;
  std::string ClassName() const override { return "TControl"; }

  TControl* Parent() const { return parent_; }
  void SetParent(TControl* parent) { parent_ = parent; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  virtual void SetWidth(int width) { width_ = width; }
  virtual void SetHeight(int height) { height_ = height; }
  bool Visible() const { return visible_; }
  virtual void SetVisible(bool visible) { visible_ = visible; }
  std::uint32_t Color() const { return color_; }  // 0x00RRGGBB
  virtual void SetColor(std::uint32_t color) { color_ = color; }

 private:
  TControl* parent_ = nullptr;
  int width_ = 0;
  int height_ = 0;
  bool visible_ = true;
  std::uint32_t color_ = 0xF0F0F0;
};

enum class TFormBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog };

class TForm : public TControl, public platform::WindowEvents {
 public:
  explicit TForm(Application& application);
  ~TForm() override;
  std::string ClassName() const override { return "TForm"; }

  Application& App() const { return application_; }
  HWND Handle() const { return window_.get(); }

  void SetCaption(const std::string& caption);
  const std::string& Caption() const { return caption_; }
  void SetBorderStyle(TFormBorderStyle style);
  TFormBorderStyle BorderStyle() const { return borderStyle_; }
  void SetWidth(int width) override;
  void SetHeight(int height) override;
  void SetVisible(bool visible) override;
  void SetColor(std::uint32_t color) override;
  void Show() { SetVisible(true); }
  void Hide() { SetVisible(false); }
  // Closes the form; closing the main form ends the application's message loop.
  void Close();

  // The form's events; the defaults do nothing (a close request closes).
  virtual void FormCreate() {}
  virtual void FormKeyDown(unsigned /*key*/) {}
  virtual void FormKeyPress(char /*key*/) {}
  virtual void FormMouseMove(int /*x*/, int /*y*/) {}
  virtual void FormCloseRequest() { Close(); }

  void WindowKeyDown(unsigned virtualKey) override { FormKeyDown(virtualKey); }
  void WindowKeyPress(char character) override { FormKeyPress(character); }
  void WindowMouseMove(int x, int y) override { FormMouseMove(x, y); }
  void WindowCloseRequest() override { FormCloseRequest(); }

 private:
  Application& application_;
  std::unique_ptr<NativeWindow> window_;
  std::string caption_;
  TFormBorderStyle borderStyle_ = TFormBorderStyle::bsSizeable;
};
