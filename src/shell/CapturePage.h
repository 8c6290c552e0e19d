/*
 * Declares the Capture and Send To pages. Each keeps a reference to the configuration record it
 * edits rather than a copy, so the record must outlive the page. Each exposes its controls as
 * public fields.
 */
#pragma once
// The Capture and Send To pages: plain check boxes that write their fields.

#include "core/UConfiguration.h"

#include <QWidget>

class QCheckBox;
class QLabel;

class TCapturePage : public QWidget {
    Q_OBJECT
public:
    explicit TCapturePage(TConfiguration& AConfig, QWidget* AParent = nullptr);
    void Load();

    QLabel* lbDuringCapture;
    QCheckBox* ckIncludeCursor;
    QCheckBox* ckLargeCrosshair;
    QCheckBox* ckShowSize;
    QLabel* lbAfterCapture;
    QCheckBox* ckCameraSound;

private:
    TConfiguration& FConfig;
};

class TSendToPage : public QWidget {
    Q_OBJECT
public:
    explicit TSendToPage(TConfiguration& AConfig, QWidget* AParent = nullptr);
    void Load();

    QCheckBox* ckShowMessage;

private:
    TConfiguration& FConfig;
};
