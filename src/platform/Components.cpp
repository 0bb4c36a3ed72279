/*
 * Keeps an ownership tree, in which each component registers with its owner when built and deletes
 * the components it owns when destroyed. Each form is tied to a window from the application's
 * window system, and form setters store the value through the base control before passing it to
 * the window.
 */
#include "platform/Components.h"

#include <algorithm>

#include "platform/Application.h"

TComponent::TComponent(TComponent* owner) : owner_(owner) {
  if (owner_ != nullptr) owner_->components_.push_back(this);
}

TComponent::~TComponent() {
  // Deleting from the back lets each child's destructor erase itself from this list without
  // shifting the children still to be deleted.
  while (!components_.empty()) {
    TComponent* last = components_.back();
    delete last;  // its destructor removes it from this list
  }
  if (owner_ != nullptr) std::erase(owner_->components_, this);
}

TForm::TForm(Application& application)
    : TControl(nullptr), application_(application),
      window_(application.Windows().CreateWindow(*this)) {
  // The base setter only changes the stored flag; the window is not told here.
  TControl::SetVisible(false);
}

TForm::~TForm() = default;

void TForm::SetCaption(const std::string& caption) {
  caption_ = caption;
  window_->SetCaption(caption);
}

void TForm::SetBorderStyle(TFormBorderStyle style) {
  borderStyle_ = style;
  window_->SetBorderless(style == TFormBorderStyle::bsNone);
}

void TForm::SetWidth(int width) {
  TControl::SetWidth(width);
  window_->SetSize(Width(), Height());
}

void TForm::SetHeight(int height) {
  TControl::SetHeight(height);
  window_->SetSize(Width(), Height());
}

void TForm::SetVisible(bool visible) {
  TControl::SetVisible(visible);
  window_->SetVisible(visible);
}

void TForm::SetColor(std::uint32_t color) {
  TControl::SetColor(color);
  window_->SetBackground(color);
}

void TForm::Close() {
  Hide();
  application_.FormClosed(*this);
}
