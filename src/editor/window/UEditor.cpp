#include "editor/window/UEditor.h"

#include "controls/ToolBtn.h"
#include "core/KeyedSettings.h"
#include "delivery/USendTo.h"
#include "editor/document/EditorUndo.h"
#include "editor/document/commands/StyleCommand.h"
#include "editor/tools/ToolDescriptor.h"
#include "editor/tools/cursor/UToolCursor.h"
#include "editor/view/ShotInteraction.h"
#include "editor/view/UShot.h"
#include "editor/window/ShotText.h"
#include "editor/window/UShotInfo.h"
#include "ocr/TextSettings.h"
#include "platform/WindowGone.h"

#include <utility>

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QShortcut>
#include <QUndoStack>
#include <QVBoxLayout>

namespace {

struct TButtonInfo {
    const char* Glyph;
    const char* Hint;
    const char* Shortcut; // shown in the tool tip; empty: none
};

constexpr TButtonInfo kSendButtons[] = {
    {"send-clipboard", "Send to Clipboard", "Ctrl+C"},
    {"send-file", "Send to File", "Ctrl+S"},
    {"send-email", "Send to EMail", ""},
    {"send-ftp", "Send to FTP", ""},
    {"send-printer", "Send to Printer", "Ctrl+P"},
    {"send-program", "Send to My Program", ""},
};
constexpr TSendToDestination kSendDest[] = {
    TSendToDestination::destClipboard, TSendToDestination::destFile,
    TSendToDestination::destEmail,     TSendToDestination::destFTP,
    TSendToDestination::destPrinter,   TSendToDestination::destProgram,
};

TToolBtn* MakeBtn(QWidget* parent, const TButtonInfo& info, int x, int y, int w, int h) {
    auto* b = new TToolBtn(parent);
    b->setGeometry(x, y, w, h);
    b->LoadGlyphs(QString::fromLatin1(info.Glyph), 20);
    QString hint = QString::fromLatin1(info.Hint);
    b->SetHint(hint);
    if (*info.Shortcut)
        b->setToolTip(hint + QStringLiteral(" (") + QString::fromLatin1(info.Shortcut) +
                      QLatin1Char(')'));
    return b;
}

// Asks before a changed document is thrown away; true for "Discard".
bool ConfirmDiscard(QWidget* parent) {
    QMessageBox box(QMessageBox::Question, QStringLiteral("Kapto"),
                    QStringLiteral("Discard the annotations?"), QMessageBox::NoButton, parent);
    QPushButton* discard = box.addButton(QStringLiteral("Discard"), QMessageBox::DestructiveRole);
    QPushButton* cancel = box.addButton(QMessageBox::Cancel);
    box.setDefaultButton(cancel);
    box.setEscapeButton(cancel);
    box.exec();
    return box.clickedButton() == discard;
}

// The one editor window, kept from opening to opening; gone before the application
// (widgets must not outlive it).
QPointer<TEditorForm>& KeptEditor() {
    static QPointer<TEditorForm> kept;
    return kept;
}

QFrame* MakeLine(QWidget* parent, QFrame::Shape shape, const QRect& r) {
    auto* line = new QFrame(parent);
    line->setFrameShape(shape);
    line->setFrameShadow(QFrame::Sunken);
    line->setGeometry(r);
    return line;
}

} // namespace

int TEditorForm::Execute(TCapture& capture, TConfiguration& settings,
                         std::shared_ptr<TOcrEngine> textEngine) {
    TKeyedSettings toolSettings;
    LoadKeyedSettings(toolSettings);
    const TKeyedSettings opened = toolSettings;
    QPointer<TEditorForm>& kept = KeptEditor();
    // A window destroyed by another program cannot be shown again.
    if (kept && kept->WindowGone()) delete kept.data();
    if (!kept) {
        TEditorInput first;
        first.Config = &settings;
        first.ToolSettings = &toolSettings;
        kept = new TEditorForm(first);
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, qApp,
                         [] { delete KeptEditor().data(); });
    }
    TEditorForm& form = *kept;
    TEditorInput input;
    input.Config = &settings;
    input.ToolSettings = &toolSettings;
    input.Source = {&capture.Screen, &capture.Rect, &form.FShotPicture};
    input.CursorImage = &capture.Cursor;
    input.CursorPos = capture.CursorPos;
    input.OutputImage = &form.FOutputPicture;
    input.TextEngine = std::move(textEngine);
    input.SendTo = [](const Bitmap32& picture, TSendToDestinations d) {
        return SendTo(picture, d);
    };
    form.SetInput(input);
    form.Prepare();
    form.exec();
    form.hide(); // exec also returns when the application quits
    form.StoreWindowState();
    form.ReleaseShot();
    // What this opening changed, into the file as it is now.
    SaveKeyedSettingsChanges(opened, toolSettings);
    const int result = form.Tag();
    if (form.WindowGone()) delete kept.data();
    return result;
}

TEditorForm* TEditorForm::OpenEditor() {
    TEditorForm* form = KeptEditor().data();
    return form && form->isVisible() && !form->WindowGone() ? form : nullptr;
}

void TEditorForm::BringToFront() {
    if (windowState() & Qt::WindowMinimized) setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    raise();
    activateWindow();
}

bool TEditorForm::HasUnsentChanges() const {
    return FShot && !FUndo->isClean();
}

TEditorForm::TEditorForm(const TEditorInput& input, QWidget* parent)
    : QDialog(parent), FInput(input) {
    setWindowTitle(QStringLiteral("Kapto - Annotation Editor"));
    // A window of its own in the taskbar, with the usual frame buttons.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    setMinimumSize(MinWidth, MinHeight);
    resize(DefaultWidth, DefaultHeight);
    // Execute waits for the window in a loop of its own, but blocks no other window:
    // the tray icon's click must reach the program (it brings the editor to the
    // front), and the busy flag already keeps a second shot from starting.
    setWindowModality(Qt::WindowModal);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto* panel2 = new QWidget(this);
    panel2->setFixedHeight(35);
    BuildTopRow(panel2);
    outer->addWidget(panel2);

    auto* body = new QHBoxLayout;
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(0);
    auto* pTools = new QWidget(this);
    pTools->setFixedWidth(38);
    BuildToolColumn(pTools);
    body->addWidget(pTools);

    auto* panel7 = new QFrame(this);
    panel7->setFrameShape(QFrame::StyledPanel);
    panel7->setFrameShadow(QFrame::Raised);
    auto* panel7Layout = new QVBoxLayout(panel7);
    panel7Layout->setContentsMargins(1, 1, 1, 1);
    panel7Layout->setSpacing(0);
    pShot = new QWidget(panel7);
    pShotProp = new QFrame(panel7);
    pShotProp->setFixedHeight(85);
    pShotProp->setAccessibleName(QStringLiteral("Properties"));
    panel7Layout->addWidget(pShot, 1);
    panel7Layout->addWidget(pShotProp);
    body->addWidget(panel7, 1);
    outer->addLayout(body, 1);
    auto* shotLayout = new QVBoxLayout(pShot);
    shotLayout->setContentsMargins(0, 0, 0, 0);

    FTextReader = new TShotTextReader(this);
    FTextReader->OnStatus = [this](const QString& text) { SetStatus(text); };
    FTextReader->SetEngine(FInput.TextEngine);
    // Escape stops a reading; otherwise it stays the view's.
    FCancelReading = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    FCancelReading->setEnabled(false);
    connect(FCancelReading, &QShortcut::activated, this, [this] { FTextReader->Cancel(); });
    AddShortcuts();
    CreateShot();
}

TEditorForm::~TEditorForm() {
    ReleaseShot(); // the view goes before the window (its frames live in the window's panel)
}

void TEditorForm::SetInput(const TEditorInput& input) {
    ReleaseShot(); // the view works on the input it was made for
    FInput = input;
    FTextReader->SetEngine(input.TextEngine);
}

void TEditorForm::CreateShot() {
    ++FShotNumber;
    FShot = new TShot(pShot, pShotProp, *FInput.Config);
    pShot->layout()->addWidget(FShot);
    FShot->View()->setAccessibleName(QStringLiteral("Shot"));
    // The previous shot's memory: fresh pages cost more than the painting.
    FShot->Bitmap() = std::move(FKeptPicture);
    FShot->View()->BufferStorage() = std::move(FKeptFrame);
    FInteraction = new TShotInteraction(*FShot);
    FShot->OnAddToolEnd = [this](TShot*) { ReleaseToolButtons(); };
    FShot->OnShowProp = [this](TShot*) { ShowShotFrame(); };
    ConnectHistory();
}

void TEditorForm::ReleaseShot() {
    if (!FShot) return;
    FTextReader->Cancel(); // its words belong to this shot
    FShot->SetToolSettings(nullptr);
    FShotFrame = nullptr;
    FUndo->clear(); // removed objects it holds go while their view still exists
    FKeptPicture = std::move(FShot->Bitmap());
    FKeptFrame = std::move(FShot->View()->BufferStorage());
    // The frame in the panel goes now, before the shot (no timer of it may reach the
    // shot later): released later, it would wait for an event loop that a chain of
    // shots never returns to.
    FShot->OnShowProp = nullptr;
    qDeleteAll(pShotProp->findChildren<QWidget*>(Qt::FindDirectChildrenOnly));
    delete FShot; // its interaction and its document's history with it
    FShot = nullptr;
    FInteraction = nullptr;
    FUndo = nullptr;
}

void TEditorForm::BuildTopRow(QWidget* row) {
    auto* panel6 = new QWidget(row);
    panel6->setGeometry(0, 0, 520, 33);
    btTakeScreenShot = MakeBtn(panel6, {"camera", "Take Screen Shot", ""}, 2, 0, 32, 31);
    btTakeScreenShot->OnClick = [this](TToolBtn*) { btTakeScreenShotClick(); };
    MakeLine(panel6, QFrame::VLine, {38, 3, 2, 27});
    TToolBtn** sends[] = {&btClipboard, &btFile, &btEmail, &btFTP, &btPrinter, &btProgram};
    for (int i = 0; i < 6; ++i) {
        *sends[i] = MakeBtn(panel6, kSendButtons[i], 51 + 45 * i, 1, 36, 31);
        const TSendToDestination dest = kSendDest[i];
        (*sends[i])->OnClick = [this, dest](TToolBtn*) { SendCanvas(dest); };
    }
    MakeLine(panel6, QFrame::VLine, {322, 3, 2, 27});
    btUndo = MakeBtn(panel6, {"undo", "Undo", "Ctrl+Z"}, 330, 1, 36, 31);
    btRedo = MakeBtn(panel6, {"redo", "Redo", "Ctrl+Y"}, 375, 1, 36, 31);
    btUndo->OnClick = [this](TToolBtn*) { UndoOrRedo(false); };
    btRedo->OnClick = [this](TToolBtn*) { UndoOrRedo(true); };
    btUndo->setEnabled(false);
    btRedo->setEnabled(false);
    MakeLine(panel6, QFrame::VLine, {420, 3, 2, 27});
    btCopyText = MakeBtn(panel6, {"tool-text", "Copy Text", "Ctrl+Shift+C"}, 428, 1, 36, 31);
    btCopyText->OnClick = [this](TToolBtn*) { CopyText(); };
    btRedactSensitive = MakeBtn(panel6, {"tool-blur", "Redact Sensitive", ""}, 473, 1, 36, 31);
    btRedactSensitive->OnClick = [this](TToolBtn*) { RedactSensitive(); };
}

void TEditorForm::BuildToolColumn(QWidget* column) {
    auto* label1 = new QLabel(QStringLiteral("Tools"), column);
    label1->move(5, 8);
    MakeLine(column, QFrame::HLine, {3, 24, 32, 2});
    for (const TToolDescriptor* tool : ToolDescriptors()) {
        if (!tool->InColumn()) continue;
        const QByteArray key = QKeySequence(tool->Key).toString().toLatin1();
        const int row = int(ToolBtn.size());
        TToolBtn* b = MakeBtn(column, {tool->Glyph, tool->ButtonHint(), key.constData()}, 3,
                              30 + 33 * row, 30, 27);
        b->SetGroupIndex(1);
        b->SetAllowAllUp(true);
        b->Tag = int(tool->Kind);
        b->OnClick = [this](TToolBtn* sender) { ToolBtn5Click(sender); };
        // A double click keeps the tool armed from object to object.
        b->OnDblClick = [this](TToolBtn* sender) {
            sender->SetDown(true);
            FInteraction->ArmTool(sender->Tag, true);
        };
        ToolBtn.push_back(b);
    }
}

void TEditorForm::Prepare() {
    if (!FShot) CreateShot();
    const TConfiguration& c = *FInput.Config;
    // The normal size first, so that it is the one a maximised window returns to.
    setWindowState(Qt::WindowNoState);
    if (c.EditorWidth > 0 && c.EditorHeight > 0)
        resize(std::max<int>(c.EditorWidth, MinWidth), std::max<int>(c.EditorHeight, MinHeight));
    else
        resize(DefaultWidth, DefaultHeight);
    if (c.EditorWindowState == TWindowState::wsMaximized) setWindowState(Qt::WindowMaximized);
    ReleaseToolButtons();
    FTag = mrClosed;
    TShotSource& s = FInput.Source;
    FShot->SetToolSettings(FInput.ToolSettings);
    FShot->LoadImage(*s.Screen, *s.CaptureRect, *s.Shot);
    if (FInput.CursorImage)
        FShot->SetCursorParams(*FInput.CursorImage, FInput.CursorPos.X, FInput.CursorPos.Y);
    FShot->SetSelection(nullptr);
    FShot->ShowProp();
    if (FInput.ToolSettings && ReadTextSettings(*FInput.ToolSettings).FRedactEveryShot) {
        // Before the window shows: nothing of the shot is seen or sent unredacted.
        QString error;
        const TOcrResult text = FTextReader->ReadNow(FShot->Bitmap(), TextLanguages(), error);
        SetStatus(error.isEmpty() ? RedactedReport(CoverFindings(text)) : error);
    }
    // A shot larger than the view opens whole, at the scale that fits it; the view
    // keeps fitting while the window takes its size, until the user zooms.
    FShot->ImageFitTo();
}

void TEditorForm::StoreWindowState() {
    TConfiguration& c = *FInput.Config;
    const Qt::WindowStates st = windowState();
    if (st & Qt::WindowMinimized) return;
    if (st & Qt::WindowMaximized) {
        c.EditorWindowState = TWindowState::wsMaximized;
        return;
    }
    c.EditorWindowState = TWindowState::wsNormal;
    c.EditorWidth = width();
    c.EditorHeight = height();
}

void TEditorForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    FShot->View()->setFocus();
    WatchForLoss();
}

void TEditorForm::WatchForLoss() {
    // The toolkit may replace the native window between showings: the watch follows.
    const TWindowId window = winId();
    if (FGoneWatch && FWatchedWindow == window) return;
    FWatchedWindow = window;
    FGoneWatch = std::make_unique<TWindowGoneWatch>(window, [this, window] {
        if (internalWinId() != window) return; // replaced by the toolkit itself
        // Closed without a question: there is no window left to ask in.
        FWindowGone = true;
        FTag = mrClosed;
        done(mrClosed);
    });
}

void TEditorForm::closeEvent(QCloseEvent* event) {
    // The window may go while the question is open: then it counts as closed.
    if (!FWindowGone && HasUnsentChanges() && !ConfirmDiscard(this) && !FWindowGone) {
        FTag = mrClosed; // also when "Take Screen Shot" asked
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void TEditorForm::keyPressEvent(QKeyEvent* event) {
    // Escape belongs to the view (tool release, deselection), never closes the editor.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TEditorForm::UndoOrRedo(bool ARedo) {
    // A drag or a held key in progress first becomes its own step.
    if (FInteraction) FInteraction->EndGesture();
    if (!FUndo) return;
    if (ARedo)
        FUndo->redo();
    else
        FUndo->undo();
}

void TEditorForm::AddShortcuts() {
    const struct {
        QKeySequence Keys;
        TSendToDestination Dest;
    } sends[] = {
        {QKeySequence(Qt::CTRL | Qt::Key_C), TSendToDestination::destClipboard},
        {QKeySequence(Qt::CTRL | Qt::Key_S), TSendToDestination::destFile},
        {QKeySequence(Qt::CTRL | Qt::Key_P), TSendToDestination::destPrinter},
    };
    for (const auto& s : sends) {
        auto* sc = new QShortcut(s.Keys, this);
        const TSendToDestination dest = s.Dest;
        connect(sc, &QShortcut::activated, this, [this, dest] { SendCanvas(dest); });
    }
    const struct {
        QKeySequence Keys;
        bool Redo;
    } keys[] = {
        {QKeySequence(Qt::CTRL | Qt::Key_Z), false},
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), true},
        {QKeySequence(Qt::CTRL | Qt::Key_Y), true},
    };
    for (const auto& k : keys) {
        auto* sc = new QShortcut(k.Keys, this);
        const bool redo = k.Redo;
        connect(sc, &QShortcut::activated, this, [this, redo] { UndoOrRedo(redo); });
    }
    AddZoomShortcuts();
    connect(new QShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C), this),
            &QShortcut::activated, this, &TEditorForm::CopyText);
    // The object menu from the keyboard, at the selection.
    for (const QKeySequence& keys :
         {QKeySequence(Qt::Key_Menu), QKeySequence(Qt::SHIFT | Qt::Key_F10)})
        connect(new QShortcut(keys, this), &QShortcut::activated, this,
                &TEditorForm::OpenObjectMenu);
}

void TEditorForm::AddZoomShortcuts() {
    connect(new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_0), this), &QShortcut::activated, this,
            [this] { FShot->ImageFitTo(); });
    connect(new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_1), this), &QShortcut::activated, this,
            [this] { FShot->SetScale(1); });
}

void TEditorForm::OpenObjectMenu() {
    TToolBase* selection = FShot->Selection();
    if (!selection) return;
    const TFloatRect r = FShot->BitmapToControl(selection->Location());
    QWidget* view = FShot->View();
    const qreal dpr = view->devicePixelRatioF();
    const QPoint centre(qRound((r.Left + r.Right) / 2 / dpr), qRound((r.Top + r.Bottom) / 2 / dpr));
    const QPoint at = view->rect().contains(centre) ? centre : view->rect().center();
    FInteraction->ObjectMenu()->popup(view->mapToGlobal(at));
}

void TEditorForm::ConnectHistory() {
    FUndo = &FShot->Document().History();
    btUndo->setEnabled(FUndo->canUndo());
    btRedo->setEnabled(FUndo->canRedo());
    connect(FUndo, &QUndoStack::canUndoChanged, btUndo, &QWidget::setEnabled);
    connect(FUndo, &QUndoStack::canRedoChanged, btRedo, &QWidget::setEnabled);
    FInteraction->OnObjectAdded = [this](TToolBase* object) {
        FUndo->push(new TAddObjectCommand(FShot->Document(), object));
    };
    FInteraction->OnGeometryChanged = [this](TToolBase* object, const TFloatRect& location,
                                             const std::vector<TFloatPoint>& points) {
        FUndo->push(new TGeometryCommand(FShot->Document(), object, {location, points},
                                         {object->Location(), object->FPoints}));
    };
    FInteraction->OnToolKey = [this](int toolId) {
        for (TToolBtn* b : ToolBtn)
            if (b->Tag == toolId) b->SetDown(true);
    };
    FInteraction->OnCursorVisibleChanged = [this](bool visible) {
        FUndo->push(new TCursorVisibleCommand(FShot->Document(), visible));
    };
    FInteraction->OnDeleteSelected = [this] {
        FUndo->push(new TDeleteObjectCommand(FShot->Document(), FShot->Selection()));
    };
    FInteraction->OnArrangeSelection = [this](TArrangeCommand command) {
        TToolBase* object = FShot->Selection();
        if (!object) return;
        const int before = object->Index();
        FShot->ArrangeSelection(command);
        if (object->Index() != before)
            FUndo->push(
                new TArrangeObjectCommand(FShot->Document(), object, before, object->Index()));
    };
    FShot->OnStyleChanged = [this](std::vector<TStyleChange>&& changes, TGesture gesture) {
        FUndo->push(new TStyleCommand(FShot->Document(), std::move(changes), gesture));
    };
    FShot->OnTextEdited = [this](TToolBase* object, const QString& before) {
        FUndo->push(new TTextCommand(FShot->Document(), object, before));
    };
    FShot->OnCommand = [this](std::unique_ptr<QUndoCommand> command) {
        FUndo->push(command.release());
    };
}

void TEditorForm::ReleaseToolButtons() {
    for (TToolBtn* b : ToolBtn)
        b->SetDown(false);
}

void TEditorForm::ToolBtn5Click(TToolBtn* sender) {
    // Also when the click released the button: the view stays armed for that tool.
    FInteraction->ArmTool(sender->Tag);
}

void TEditorForm::SendCanvas(TSendToDestination dest) {
    if (!FInput.OutputImage || !FInput.SendTo) return;
    FInteraction->CancelMode(); // a crop not applied is not sent
    FShot->GetCanvasImage(*FInput.OutputImage);
    TSendToDestinations set;
    set.Include(dest);
    // What was sent is safe: closing now loses nothing.
    if (FInput.SendTo(*FInput.OutputImage, set)) FUndo->setClean();
}

void TEditorForm::btTakeScreenShotClick() {
    FTag = mrTakeScreenShot;
    close();
}

void TEditorForm::ShowShotFrame() {
    FShotFrame = new TShotFrame(pShotProp, FShot, FInput.Source);
    FShotFrame->setGeometry(0, 0, pShotProp->width(), pShotProp->height());
    FShotFrame->Fill();
    FShotFrame->OnStepsDone = [this](const TRect& before, const TRect& after) {
        FUndo->push(new TCaptureAreaCommand(FShot->Document(), FInput.Source, before, after));
    };
    FShotFrame->OnBackgroundChanged = [this](TColor before, TColor after) {
        FUndo->push(new TBackgroundColorCommand(FShot->Document(), before, after));
    };
    FShotFrame->OnCursorVisibleChanged = [this](bool visible) {
        FUndo->push(new TCursorVisibleCommand(FShot->Document(), visible));
    };
    FShotFrame->show();
    FInteraction->SetShotFrame(FShotFrame);
}

QStringList TEditorForm::TextLanguages() const {
    return FInput.ToolSettings ? ReadTextSettings(*FInput.ToolSettings).FLanguages
                               : TTextSettings().FLanguages;
}

void TEditorForm::SetStatus(const QString& text) {
    FCancelReading->setEnabled(FTextReader->Running());
    if (FShot) FShot->ShotInfoFrame()->SetStatus(text);
}

QString TEditorForm::StatusText() const {
    return FShot ? FShot->ShotInfoFrame()->StatusText() : QString();
}

void TEditorForm::CopyText() {
    if (FTextReader->Running()) {
        FTextReader->Cancel();
        return;
    }
    // The shot as taken, not the flattened canvas: the objects' own marks (arrows,
    // boxes) would break the words they cross, and the shot's pixels are the ones the
    // objects' places refer to.
    const TToolBase* selection = FShot->Selection();
    QRect area;
    if (selection) {
        const TRect r = selection->Location().Rounded();
        area = QRect(QPoint(r.Left, r.Top), QPoint(r.Right - 1, r.Bottom - 1)).normalized();
    }
    const int shot = FShotNumber;
    FTextReader->Start(FShot->Bitmap(), TextLanguages(),
                       [this, area, shot](const TOcrResult& result) {
                           if (!FShot || shot != FShotNumber) return;
                           const QString text = area.isNull() ? result.Text() : result.TextIn(area);
                           if (text.isEmpty()) {
                               SetStatus(QStringLiteral("No text found"));
                               return;
                           }
                           QGuiApplication::clipboard()->setText(text, QClipboard::Clipboard);
                           SetStatus(QStringLiteral("Text copied"));
                       });
}

void TEditorForm::RedactSensitive() {
    if (FTextReader->Running()) {
        FTextReader->Cancel();
        return;
    }
    const int shot = FShotNumber;
    FTextReader->Start(FShot->Bitmap(), TextLanguages(), [this, shot](const TOcrResult& result) {
        if (!FShot || shot != FShotNumber) return;
        SetStatus(RedactedReport(CoverFindings(result)));
    });
}

int TEditorForm::CoverFindings(const TOcrResult& result) {
    const std::vector<TSensitiveFinding> findings = FindSensitive(result);
    const Bitmap32& picture = FShot->Bitmap();
    const std::vector<QRect> rects =
        RedactionRects(findings, QRect(0, 0, picture.Width(), picture.Height()));
    const TToolDescriptor* cover = FindTool(&TToolDescriptor::CoversText);
    if (rects.empty() || !cover) return 0;
    if (FInteraction) FInteraction->EndGesture(); // a drag in progress is a step of its own
    FUndo->beginMacro(QStringLiteral("Redact Sensitive"));
    for (const QRect& r : rects) {
        const TFloatRect location{double(r.left()), double(r.top()), double(r.right() + 1),
                                  double(r.bottom() + 1)};
        if (TToolBase* object = FShot->PlaceObject(*cover, location))
            FUndo->push(new TAddObjectCommand(FShot->Document(), object));
    }
    FUndo->endMacro();
    return int(findings.size());
}
