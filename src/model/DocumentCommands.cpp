// placeholder: replaced by the document commands
