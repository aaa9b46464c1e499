// placeholder: replaced by the DocumentActions implementation
