// placeholder: replaced by the EmulatedPortOpener implementation
