// Headers nearly every file of a library on Qt Widgets includes, compiled once per library.
#pragma once

#include "QtCore.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFont>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidget>
