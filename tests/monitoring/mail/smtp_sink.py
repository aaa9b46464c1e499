"""A mail server's handler for the tests: each message it takes is kept as a JSON file
in a folder (envelope, decoded headers and text, whether the link was encrypted). A
sender or recipient address that starts with "refused" is refused."""

import email
import email.policy
import json
import os
import uuid


class FolderSink:
    def __init__(self, folder):
        self.folder = folder

    @classmethod
    def from_cli(cls, parser, *args):
        return cls(args[0])

    async def handle_MAIL(self, server, session, envelope, address, mail_options):
        if address.startswith("refused"):
            return "553 5.7.1 sender not allowed"
        envelope.mail_from = address
        envelope.mail_options.extend(mail_options)
        return "250 OK"

    async def handle_RCPT(self, server, session, envelope, address, rcpt_options):
        if address.startswith("refused"):
            return "550 5.1.1 no such mailbox"
        envelope.rcpt_tos.append(address)
        return "250 OK"

    async def handle_DATA(self, server, session, envelope):
        message = email.message_from_bytes(envelope.original_content, policy=email.policy.default)
        record = {
            "mail_from": envelope.mail_from,
            "rcpt_tos": envelope.rcpt_tos,
            "from": str(message["from"]),
            "to": str(message["to"]),
            "subject": str(message["subject"]),
            "date": str(message["date"]),
            "message_id": str(message["message-id"]),
            "body": message.get_content(),
            "encrypted": session.ssl is not None,
        }
        name = uuid.uuid4().hex
        partial = os.path.join(self.folder, "." + name)
        with open(partial, "w", encoding="utf-8") as f:
            json.dump(record, f)
        os.rename(partial, os.path.join(self.folder, name + ".json"))
        return "250 Message accepted"
