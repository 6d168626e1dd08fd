#pragma once
// Mail of the exam planner: each chosen professor or student gets his own
// result file, attached as "Final exams.csv", through the program's mailing
// (exchange/mail.h). A failed mail is logged and the next one follows.
#include <string>
#include <vector>

#include "engine/examfiles.h"

struct ExamMailResult {
    int sent = 0;
    std::vector<std::string> failed;  // "<address>: <reason>", one per mail not sent
};

// Copies each recipient's file to "<folder>/Final exams.csv" and sends that
// copy to the recipient's address with the subject and text (CP1250).
ExamMailResult SendExamMails(const std::vector<ExamRecipient>& recipients, const std::string& folder,
                             const std::string& subject, const std::string& body);
