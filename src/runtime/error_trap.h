#pragma once

#include <QString>

#include <exception>

#include "book/error.h"

namespace runtime {

// The resume-next error trap of a handler: each step runs through it; a
// step that throws leaves its error pending and the next step runs. The
// handler tests pending() at its end. Arming a new trap (constructing it or
// calling clear()) drops any earlier error.
//
// A failure inside a step (or a test) belongs to the trap alone: the
// handler's one closing box reports it. Services that would otherwise show
// a box of their own for a failure (the data control's write-back before a
// move) ask trapping() and leave the report to the trap.
class ErrorTrap {
 public:
  // True while a step or a test of any trap runs on this thread.
  static bool trapping() { return depth() > 0; }

  template <class F>
  void step(F&& f) noexcept {
    guarded(f);
  }

  // A test whose own reading throws counts as true: the handler goes on
  // with the branch that the test guards.
  template <class F>
  bool test(F&& condition) noexcept {
    bool result = true;
    guarded([&] { result = static_cast<bool>(condition()); });
    return result;
  }

  bool pending() const { return m_number != 0; }
  int number() const { return m_number; }
  const QString& description() const { return m_description; }
  void clear() {
    m_number = 0;
    m_description.clear();
  }

 private:
  static int& depth() {
    thread_local int running = 0;
    return running;
  }
  // Marks a step or a test as running for its lifetime.
  struct Running {
    Running() { ++depth(); }
    ~Running() { --depth(); }
    Running(const Running&) = delete;
    Running& operator=(const Running&) = delete;
  };

  // Runs f as a step or a test; what it throws is left pending.
  template <class F>
  void guarded(F&& f) noexcept {
    const Running running;
    try {
      f();
    } catch (const book::Error& e) {
      setPending(e.number(), e.description());
    } catch (const std::exception& e) {
      setPending(5, QString::fromUtf8(e.what()));
    } catch (...) {
      setPending(5, QStringLiteral("Erro inesperado."));
    }
  }

  void setPending(int number, const QString& description) {
    m_number = number == 0 ? 5 : number;
    m_description = description;
  }
  int m_number = 0;
  QString m_description;
};

}  // namespace runtime
