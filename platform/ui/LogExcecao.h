#pragma once

#include <QString>

#include <exception>
#include <functional>

// Appends one block to log/excessoes.log: "[date time]", the focused screen, the message, the technical
// detail when there is one, 80 hyphens and an empty line. Never raises; an unwritable log is skipped.
void RegistrarExcecao(const QString& formulario, const QString& mensagem, const QString& detalhe = {});
// The program's handler of unhandled exceptions: logs the block, then shows the error (without its
// technical detail, which only the log keeps).
void GravarLogExcecao(const std::exception& e);
// What the user reads of an internal error (a library's own, or the program's own slip): its technical text
// only goes to the log.
QString MensagemErroInterno();
void GravarLogExcecao(const QString& mensagem);

// Runs a slot or event handler: a silent abort stops it quietly, a database error is shown translated
// (TraduzirErroBanco), any other exception is logged and shown, and nothing unwinds into Qt. Returns false
// when the handler did not finish.
bool Protegido(const std::function<void()>& acao);
