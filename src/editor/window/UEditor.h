#pragma once
// TEditorForm: the annotation editor window. A top row with "Take Screen Shot" and
// the six send buttons, Undo and Redo, "Copy Text" and "Redact Sensitive", a column
// of five tool buttons that arm the view's add-tool gesture, the shot view and, below
// it, the properties panel that shows the selected object's frame or the shot frame.
// Each send button flattens the canvas into the output image and sends it to its one
// destination; the editor stays open. Closing it with changes that were never sent
// asks first. Tab walks the top row, the tool column, the view and the properties
// frame, in this order.
//
// The window and everything in it work on what Execute gives them: the capture, the
// settings and the way to send. Execute keeps one window
// from opening to opening (a new window costs a new backing store, whose fresh pages
// take longer to touch than painting it); each opening gets a new shot in it.

#include "core/TCapture.h"
#include "core/UConfiguration.h"
#include "editor/window/UShotFrame.h"
#include "gfx/Bitmap32.h"
#include "gfx/TRect.h"
#include "platform/CapturePlatform.h"

#include <functional>
#include <memory>
#include <vector>

#include <QDialog>
#include <QPointer>
#include <QStringList>

class QLabel;
class QShortcut;
struct TOcrResult;
class TKeyedSettings;
class TOcrEngine;
class QUndoStack;
class TShot;
class TShotInteraction;
class TShotTextReader;
class TToolBtn;
class TWindowGoneWatch;

// What one opening of the editor works on.
struct TEditorInput {
    TConfiguration* Config = nullptr;
    // The tools' defaults beyond the record, kept across openings; null: the tools'
    // own defaults, not kept.
    TKeyedSettings* ToolSettings = nullptr;
    TShotSource Source; // screen, capture rectangle, shot
    const Bitmap32* CursorImage = nullptr;
    TPoint CursorPos;
    Bitmap32* OutputImage = nullptr;
    // Delivers the flattened canvas (OutputImage) to a set of destinations.
    std::function<bool(const Bitmap32&, TSendToDestinations)> SendTo;
    // Reads the shot's text, shared with the rest of the program; null: the window's own.
    std::shared_ptr<TOcrEngine> TextEngine;
};

class TEditorForm : public QDialog {
    Q_OBJECT
public:
    // Results of Execute.
    static constexpr int mrTakeScreenShot = 1;
    static constexpr int mrClosed = 2;
    static constexpr int MinWidth = 600;
    static constexpr int MinHeight = 400;
    // The size without one stored in the configuration.
    static constexpr int DefaultWidth = 962;
    static constexpr int DefaultHeight = 637;

    // Opens the editor modally on capture with settings and returns 1 for "Take
    // Screen Shot", 2 for any other way of closing. The capture-area buttons move
    // capture.Rect; the caller keeps the moved rectangle for a later re-send. textEngine
    // reads the shot's text (null: the window's own engine).
    static int Execute(TCapture& capture, TConfiguration& settings,
                       std::shared_ptr<TOcrEngine> textEngine = nullptr);

    explicit TEditorForm(const TEditorInput& input, QWidget* parent = nullptr);
    ~TEditorForm() override;

    // Size and state from the configuration, the shot loaded into the view, every tool
    // button up: a window kept from an earlier opening starts as a new one.
    void Prepare();
    // Lets go of the shot: its objects, history and properties frames go; the window
    // and the memory of the view's pictures stay. The next Prepare opens a new shot.
    void ReleaseShot();
    // What the next Prepare works on (an open shot is let go first).
    void SetInput(const TEditorInput& input);
    // Writes the size (when normal) and the state (unless minimised) back.
    void StoreWindowState();
    int Tag() const { return FTag; }
    // The window was destroyed by another program: it counts as closed and cannot be
    // shown again.
    bool WindowGone() const { return FWindowGone; }
    // The editor of the shot in progress, when one is open.
    static TEditorForm* OpenEditor();
    // Shows the window in front of the others, restored when minimised.
    void BringToFront();
    // True when the document changed since it was opened or last sent.
    bool HasUnsentChanges() const;

    TShot* Shot() const { return FShot; }
    TShotInteraction* Interaction() const { return FInteraction; }
    TShotFrame* CurrentShotFrame() const { return FShotFrame; }
    QUndoStack* UndoStack() const { return FUndo; }
    // Every tool button up.
    void ReleaseToolButtons();
    // A send button: flatten the canvas into the output image, send it to dest.
    void SendCanvas(TSendToDestination dest);
    // Reads the shot's text off the UI thread and puts the selected object's part of it
    // (else all of it) on the clipboard; pressed again while reading, cancels.
    void CopyText();
    // Reads the shot's text and covers every sensitive finding with a blurred area in
    // the tool's default style, all as one undo step; pressed again while reading,
    // cancels.
    void RedactSensitive();
    // The info bar's status line.
    QString StatusText() const;

    TToolBtn* btTakeScreenShot;
    TToolBtn* btClipboard;
    TToolBtn* btFile;
    TToolBtn* btEmail;
    TToolBtn* btFTP;
    TToolBtn* btPrinter;
    TToolBtn* btProgram;
    TToolBtn* btUndo;
    TToolBtn* btRedo;
    TToolBtn* btCopyText;
    TToolBtn* btRedactSensitive;
    std::vector<TToolBtn*> ToolBtn; // the tool column, tagged with the tools' ids
    QWidget* pShot;
    QWidget* pShotProp;

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildTopRow(QWidget* row);
    void BuildToolColumn(QWidget* column);
    void ToolBtn5Click(TToolBtn* sender);
    void btTakeScreenShotClick();
    void ShowShotFrame();
    void AddShortcuts();
    void UndoOrRedo(bool ARedo);
    void AddZoomShortcuts();
    void OpenObjectMenu();
    void WatchForLoss();
    void CreateShot();
    void ConnectHistory();
    QStringList TextLanguages() const;
    void SetStatus(const QString& text);
    // Covers the findings of result with blurred areas as one undo step; the count.
    int CoverFindings(const TOcrResult& result);

    TEditorInput FInput;
    TShot* FShot = nullptr;
    TShotInteraction* FInteraction = nullptr;
    QPointer<TShotFrame> FShotFrame;
    QUndoStack* FUndo = nullptr; // the shot document's history
    int FTag = mrClosed;
    bool FWindowGone = false;
    std::unique_ptr<TWindowGoneWatch> FGoneWatch;
    TShotTextReader* FTextReader;
    QShortcut* FCancelReading;
    int FShotNumber = 0; // counts the shots, so that a late reading finds its own gone
    TWindowId FWatchedWindow = 0;
    // The view's picture and paint buffer between shots: their memory serves the next.
    Bitmap32 FKeptPicture, FKeptFrame;
    // The cut and enhanced shot and the flattened canvas that Execute hands the window,
    // kept from opening to opening for their memory.
    Bitmap32 FShotPicture, FOutputPicture;
};
