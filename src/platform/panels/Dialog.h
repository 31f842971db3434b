#pragma once
// What the game's dialogs have in common: a question with an optional header,
// OK and Cancel (or OK alone) with their captions, a callback for the answer,
// and a panel that slides in on the real clock, unlocks its buttons once it
// has arrived and slides out again. It sits beside a dialog's component base
// (a whole-run manager, an animated panel), so it owns no object of its own:
// opening and closing the dialog's object stays with the dialog.
//
//   ConnectButtons([this] { Ok(); }, [this] { Cancel(); });
//   SetQuestion(&header, text, "OK", "NO", showCancelButton);
//   Ask(std::move(onFinish));
//   SlideIn(panel.Get(), kShownY, 0.2f, canvasGroup);
//   ... if (Reply(yes)) SlideOut(panel.Get(), kHiddenY, 0.1f, closeObject, Ease::InExpo);
#include <functional>
#include <string>

#include "platform/core/Object.h"
#include "platform/core/Signal.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Tween.h"

namespace platform {

class Button;
class CanvasGroup;
class FieldVisitor;
class GameObject;
class Label;
class RectTransform;

class Dialog {
public:
    using Answer = std::function<void(bool)>;

    // Any of them may be missing from a template.
    Ref<Button> okButton;
    Ref<Button> okButtonWithoutCancel;
    Ref<Button> cancelButton;
    Ref<GameObject> headerObject;
    Ref<Label> headerLabel;
    Ref<Label> textLabel;
    Ref<Label> okTextLabel;
    Ref<Label> cancelTextLabel;
    Answer finishCallback;

protected:
    Dialog() = default;
    ~Dialog() = default;
    Dialog(const Dialog&) = delete;
    Dialog& operator=(const Dialog&) = delete;

    // The parts above, each under its own name but the header object, whose
    // field name a template may give otherwise.
    void ReflectParts(FieldVisitor& v, const char* header = "headerObject");
    // Both OK buttons answer `ok`, the cancel button `cancel`.
    void ConnectButtons(std::function<void()> ok, std::function<void()> cancel);

    // OK and Cancel, or OK alone.
    void SetButtons(bool showCancelButton);
    void SetCaptions(const char* ok, const char* cancel);
    // The header shown or hidden; with `text`, that is its text.
    void ShowHeader(bool shown, const std::string* text = nullptr);
    void SetText(const std::string& text);
    // All of the above at once; no header without `header`.
    void SetQuestion(const std::string* header, const std::string& text, const char* ok, const char* cancel,
                     bool showCancelButton);

    // Takes the callback of a new question.
    void Ask(Answer onFinish);
    // Calls back with the answer. False when the callback asked a new
    // question, which must then stay up. The callback is kept: the answer to
    // the same question may come again from code.
    bool Reply(bool yes);
    // Some question has been asked since the dialog was made.
    bool WasAsked() const { return asked_ > 0; }

    // The panel slides from where it is to `y` on the real clock and unlocks
    // `input` when it lands (at once without a panel). A slide still going
    // is stopped first, so a close under way never shuts a new question.
    void SlideIn(RectTransform* panel, float y, float duration, Ref<CanvasGroup> input);
    // Slides out and then runs `closed` (at once without a panel).
    void SlideOut(RectTransform* panel, float y, float duration, std::function<void()> closed,
                  Ease ease = Ease::OutQuad);
    void StopSlide() { slide_.Kill(); }

    Connections buttons_;

private:
    TweenHandle slide_;
    // Counts questions, so an answer whose callback asked again leaves the
    // new question up.
    unsigned asked_ = 0;
};

}  // namespace platform
